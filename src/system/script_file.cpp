// Reading script lines; see script_file.h.
#include "system/script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/signals.h"
#include "text/cp437.h"

namespace korvel {
namespace {

constexpr int kCtrlZ = 26;
constexpr int kPhysicalEnd = -1;
constexpr int kReadFailed = -2;

bool ends_line(int c) { return c == '\n' || c == '\r' || c == kCtrlZ; }

}  // namespace

ScriptFile::~ScriptFile() {
  if (owns_fd_ && fd_ >= 0) close(fd_);
}

bool ScriptFile::open(const std::string& name, DisplayHost* host) {
  host_ = host;
  if (name.empty()) {
    fd_ = STDIN_FILENO;
    from_terminal_ = isatty(fd_) != 0;
    return true;
  }
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  owns_fd_ = true;
  struct stat info {};
  if (fstat(fd_, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return true;
}

int ScriptFile::peek() {
  if (ended_) return kPhysicalEnd;
  if (start_ == end_) {
    // A line without an end (a stream of zeros) is read until a signal asks the
    // call to end: the script ends here, before that line runs.
    if (pending_signal() != 0) {
      ended_ = true;
      return kPhysicalEnd;
    }
    const ssize_t n = fill();
    if (n < 0 && errno == EINTR) {
      // A signal that ends the call: the script ends here.
      ended_ = true;
      return kPhysicalEnd;
    }
    if (n < 0) {
      error_ = std::strerror(errno);
      return kReadFailed;
    }
    if (n == 0) {
      ended_ = true;
      return kPhysicalEnd;
    }
    start_ = 0;
    end_ = static_cast<std::size_t>(n);
  }
  const int c = static_cast<unsigned char>(buffer_[start_]);
  if (c == kCtrlZ) {
    ended_ = true;
    return kPhysicalEnd;
  }
  return c;
}

ssize_t ScriptFile::fill() {
  // A stop that came while a long line was read is taken between its reads.
  if (host_ != nullptr) host_->take_asked_stop();
  pollfd ready{fd_, POLLIN, 0};
  const bool would_wait = host_ != nullptr && poll(&ready, 1, 0) == 0;
  if (would_wait) {
    from_terminal_ ? host_->before_child() : host_->release();
    // The wait for data ends on an end signal, one that came just before included.
    // Continued after a stop, the display is painted whole again at once, unless
    // the terminal was handed over for the lines typed on it.
    for (int seen = continues(); poll_until_signalled(fd_, -1) == 0 && pending_signal() == 0;) {
      if (from_terminal_ || continues() == seen) continue;
      seen = continues();
      host_->reacquire();
      host_->release();
    }
  }
  ssize_t n = -1;
  errno = EINTR;
  if (pending_signal() == 0) {
    do {
      n = read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR && pending_signal() == 0);
  }
  const int read_errno = errno;
  if (would_wait) from_terminal_ ? host_->after_child() : host_->reacquire();
  errno = read_errno;
  return n;
}

bool ScriptFile::read_line(TextString& line) {
  // 255 characters of UTF-8 take at most 1020 bytes; a line of stray continuation
  // bytes is kept to that too, so a line of any length costs no more memory.
  char bytes[4 * TextString::capacity];
  std::size_t kept = 0;
  std::size_t characters = 0;
  bool keeping = true;
  // The first 255 characters, counted as UTF-8 so that a character is never cut in
  // half; the rest of the line is skipped.
  const auto keep = [&](int c) {
    if ((c & 0xC0) != 0x80) keeping = characters++ < TextString::capacity;
    if (keeping && kept < sizeof bytes) bytes[kept++] = static_cast<char>(c);
  };
  for (;;) {
    const int c = peek();
    if (c == kReadFailed) return false;
    if (c == kPhysicalEnd) break;
    ++start_;
    if (c == '\n') break;
    if (c == '\r') {
      if (peek() == '\n') ++start_;
      break;
    }
    keep(c);
    // The ordinary bytes already read follow without a call of peek each, a run of
    // ASCII characters kept, as far as it fits, in one copy.
    while (start_ < end_) {
      const int next = static_cast<unsigned char>(buffer_[start_]);
      if (ends_line(next)) break;
      if (next >= 0x80) {
        ++start_;
        keep(next);
        continue;
      }
      std::size_t stop = start_ + 1;
      while (stop < end_ && static_cast<unsigned char>(buffer_[stop]) < 0x80 && !ends_line(buffer_[stop])) ++stop;
      const std::size_t run = stop - start_;
      const std::size_t room = characters < TextString::capacity ? TextString::capacity - characters : 0;
      const std::size_t fits = std::min({run, room, sizeof bytes - kept});
      std::memcpy(bytes + kept, buffer_ + start_, fits);
      kept += fits;
      characters += run;
      keeping = characters <= TextString::capacity;
      start_ = stop;
    }
  }
  // Bytes that are no UTF-8 are characters each, so they may be more than were counted.
  const std::string codes = system_text_to_cp437(std::string_view(bytes, kept));
  line_cut_ = characters > TextString::capacity || codes.size() > TextString::capacity;
  line = TextString(codes);
  return true;
}

bool ScriptFile::at_end(bool& failed) {
  const int c = peek();
  failed = c == kReadFailed;
  return c == kPhysicalEnd || failed;
}

}  // namespace korvel
