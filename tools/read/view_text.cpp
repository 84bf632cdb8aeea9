// Reading a view's text; see view_text.h.
#include "tools/read/view_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "system/signals.h"
#include "text/cp437.h"

namespace korvel {
namespace {

constexpr std::size_t kTabStop = 8;
constexpr std::size_t kReadSize = 65536;

std::string expanded(std::string_view line) {
  std::string cells;
  for (const char c : line) {
    if (c == '\t') {
      cells.append(kTabStop - cells.size() % kTabStop, ' ');
    } else {
      cells.push_back(c);
    }
  }
  return cells;
}

// Makes a view's text from its bytes as they come, a piece at a time: each line
// is made as soon as it is whole, so the bytes are never all held beside the
// text they make.
class TextMaker {
 public:
  void add(std::string_view bytes) {
    for (;;) {
      const std::size_t end = bytes.find('\n');
      if (end == std::string_view::npos) break;
      if (partial_.empty()) {
        add_line(bytes.substr(0, end));
      } else {
        partial_.append(bytes.substr(0, end));
        add_line(partial_);
        // A very long line's room is given back, not kept for the short ones.
        partial_.clear();
        if (partial_.capacity() > kReadSize) partial_.shrink_to_fit();
      }
      bytes.remove_prefix(end + 1);
    }
    partial_.append(bytes);
  }
  // The text, with a last line that has no line end.
  ViewText made() {
    if (!partial_.empty()) add_line(partial_);
    partial_.clear();
    return std::move(text_);
  }
  void reserve(std::size_t cells) { text_.reserve(cells); }

 private:
  // A line as it was in the file, without its LF.
  void add_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Most lines are ASCII without a tab, which stand for themselves.
    if (std::all_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\t'; })) {
      text_.add_line(line);
    } else {
      text_.add_line(expanded(system_text_to_cp437(line)));
    }
  }

  ViewText text_;
  std::string partial_;  // the start of a line whose end has not come yet
};

enum class Reading { kRead, kFailed, kTooLarge };

// Reads the whole of `fd` into `maker`, at most kViewByteLimit bytes of it;
// `failure` is the errno of a failed read.
Reading read_bounded(int fd, TextMaker& maker, int& failure) {
  // A file known to be too large is refused before any of it is read; one within
  // the bound has room for its cells made at once. So has a pipe, as far as the
  // bound and the memory allow: the room takes memory only as the cells fill it,
  // where a text that grew as it came would be copied whole, and held twice,
  // each time it outgrew its room.
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    if (static_cast<std::uintmax_t>(status.st_size) > kViewByteLimit) return Reading::kTooLarge;
    maker.reserve(static_cast<std::size_t>(status.st_size));
  } else {
    try {
      maker.reserve(kViewByteLimit);
    } catch (const std::bad_alloc&) {
      // Refused: the text grows as it comes instead.
    }
  }
  // A signal ends the reading even where every read succeeds at once (a file
  // without end such as /dev/zero, a pipe that never ends).
  std::size_t total = 0;
  for (;;) {
    if (pending_signal() != 0) {
      failure = EINTR;
      return Reading::kFailed;
    }
    char buffer[kReadSize];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR && pending_signal() == 0) continue;
    if (n < 0) {
      failure = errno;
      return Reading::kFailed;
    }
    if (n == 0) return Reading::kRead;
    if (static_cast<std::size_t>(n) > kViewByteLimit - total) return Reading::kTooLarge;
    total += static_cast<std::size_t>(n);
    maker.add(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

}  // namespace

void ViewText::add_line(std::string_view cells) {
  cells_.append(cells);
  ends_.push_back(static_cast<std::uint32_t>(cells_.size()));
}

ViewText view_lines(std::string_view bytes) {
  TextMaker maker;
  maker.add(bytes);
  return maker.made();
}

bool read_view_text(const std::string& path, ViewText& text, std::string& error) {
  const bool standard_input = path == "-";
  int fd = STDIN_FILENO;
  if (!standard_input) {
    // The open of a named pipe waits for its writer: a stop and a continue
    // meanwhile cut it short, and it waits again; an end signal ends it.
    do {
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR && pending_signal() == 0);
  }
  int failure = errno;
  Reading reading = Reading::kFailed;
  bool memory_short = false;
  if (fd >= 0) {
    // What is within the bound can still be more than this machine gives.
    try {
      TextMaker maker;
      reading = read_bounded(fd, maker, failure);
      if (reading == Reading::kRead) text = maker.made();
    } catch (const std::bad_alloc&) {
      text = ViewText();
      memory_short = true;
    }
    if (!standard_input) close(fd);
  }
  const std::string cannot = "cannot read " + (standard_input ? std::string("standard input") : path) + ": ";
  if (memory_short) {
    error = cannot + "not enough memory to hold it";
  } else if (reading == Reading::kTooLarge) {
    error = cannot + "a view holds at most " + std::to_string(kViewByteLimit >> 20) + " MiB";
  } else if (reading == Reading::kFailed) {
    error = cannot + std::strerror(failure);
  }
  return !memory_short && reading == Reading::kRead;
}

}  // namespace korvel
