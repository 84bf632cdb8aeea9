// Reading a view's text; see view_text.h.
#include "tools/read/view_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

}  // namespace

std::vector<std::string> view_lines(std::string_view bytes) {
  std::vector<std::string> lines;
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
  std::string bytes;
  int failure = fd < 0 ? errno : 0;
  // A signal ends the reading even where every read succeeds at once (a file
  // without end such as /dev/zero, a pipe that never ends).
  while (failure == 0) {
    if (pending_signal() != 0) {
      failure = EINTR;
      break;
    }
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR && pending_signal() == 0) continue;
    if (n < 0) failure = errno;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (fd >= 0 && !standard_input) close(fd);
  if (failure != 0) {
    error = "cannot read " + (standard_input ? std::string("standard input") : path) + ": " + std::strerror(failure);
    return false;
  }
  lines = view_lines(bytes);
  return true;
}

}  // namespace korvel
