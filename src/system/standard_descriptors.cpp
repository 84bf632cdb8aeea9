// Closed standard descriptors made /dev/null; see standard_descriptors.h.
#include "system/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace korvel {
namespace {

// Whether `fd` is closed, asked on its own.
bool is_closed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// Opens /dev/null as `fd`, which is closed.
void fill(int fd) {
  // The lower numbers are open, so the lowest free one is `fd` itself.
  const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened == fd) return;
  if (opened >= 0) {
    const int moved = dup2(opened, fd);
    close(opened);
    if (moved == fd) return;
  }
  // Without /dev/null the descriptors cannot be made safe: the program ends before
  // it opens a file that could take their place.
  _exit(1);
}

}  // namespace

ClosedDescriptors open_closed_standard_descriptors() {
  // One poll that waits for nothing tells all three at once: a closed descriptor
  // comes back marked invalid. Should it fail, each is asked on its own.
  pollfd standard[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  const bool polled = poll(standard, 3, 0) >= 0;
  bool closed[3];
  for (int fd = 0; fd < 3; ++fd) {
    closed[fd] = polled ? (standard[fd].revents & POLLNVAL) != 0 : is_closed(fd);
    // Filled in order, so that each lower number is open when the next is filled.
    if (closed[fd]) fill(fd);
  }
  return {closed[0], closed[1], closed[2]};
}

}  // namespace korvel
