// Reading a view's text; see view_text.h.
#include "tools/read/view_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "system/signals.h"
#include "text/cp437.h"

namespace korvel {
namespace {

constexpr std::size_t kTabStop = 8;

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

enum class Reading { kRead, kFailed, kTooLarge };

// Reads the whole of `fd` into `bytes`, at most kViewByteLimit of it; `failure`
// is the errno of a failed read.
Reading read_bounded(int fd, std::string& bytes, int& failure) {
  // A file known to be too large is refused before any of it is read.
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) > kViewByteLimit) {
    return Reading::kTooLarge;
  }
  // A signal ends the reading even where every read succeeds at once (a file
  // without end such as /dev/zero, a pipe that never ends).
  for (;;) {
    if (pending_signal() != 0) {
      failure = EINTR;
      return Reading::kFailed;
    }
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR && pending_signal() == 0) continue;
    if (n < 0) {
      failure = errno;
      return Reading::kFailed;
    }
    if (n == 0) return Reading::kRead;
    if (static_cast<std::size_t>(n) > kViewByteLimit - bytes.size()) return Reading::kTooLarge;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::vector<std::string> view_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  // Made at their size at once: a vector grown line by line would hold half as
  // many again while it moves, for a text of many short lines a lot.
  lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(expanded(system_text_to_cp437(bytes.substr(start, end - start))));
    start = next;
  }
  return lines;
}

bool read_view_lines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  int failure = errno;
  Reading reading = Reading::kFailed;
  bool memory_short = false;
  if (fd >= 0) {
    // What is within the bound can still be more than this machine gives.
    try {
      std::string bytes;
      reading = read_bounded(fd, bytes, failure);
      if (reading == Reading::kRead) lines = view_lines(bytes);
    } catch (const std::bad_alloc&) {
      lines.clear();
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
