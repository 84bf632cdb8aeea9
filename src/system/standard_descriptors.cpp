// Closed standard descriptors made /dev/null; see standard_descriptors.h.
#include "system/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvel {
namespace {

// Opens /dev/null as `fd` when `fd` is closed; true when it was.
bool fill_when_closed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  // The lower numbers are open, so the lowest free one is `fd` itself.
  const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened == fd) return true;
  if (opened >= 0) {
    const int moved = dup2(opened, fd);
    close(opened);
    if (moved == fd) return true;
  }
  // Without /dev/null the descriptors cannot be made safe: the program ends before
  // it opens a file that could take their place.
  _exit(1);
}

}  // namespace

ClosedDescriptors open_closed_standard_descriptors() {
  ClosedDescriptors closed;
  closed.input = fill_when_closed(STDIN_FILENO);
  closed.output = fill_when_closed(STDOUT_FILENO);
  closed.error = fill_when_closed(STDERR_FILENO);
  return closed;
}

}  // namespace korvel
