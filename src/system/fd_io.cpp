// Whole reads and writes on a file descriptor, repeated over short transfers and
// signals.
#include "system/fd_io.h"

#include <cerrno>
#include <unistd.h>

namespace korvel {
namespace {

// Calls `transfer(offset_into_buffer)` until `length` bytes have moved; stops at
// a failure or a call that moves none. The bytes moved, or -1 on a failure.
template <typename Transfer>
ssize_t transfer_all(std::size_t length, Transfer transfer) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = transfer(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

bool write_all(int fd, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return transfer_all(length, [&](std::size_t done) { return write(fd, bytes + done, length - done); }) ==
         static_cast<ssize_t>(length);
}

bool pwrite_all(int fd, const void* data, std::size_t length, off_t at) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return transfer_all(length,
                      [&](std::size_t done) {
                        return pwrite(fd, bytes + done, length - done, at + static_cast<off_t>(done));
                      }) == static_cast<ssize_t>(length);
}

ssize_t read_all(int fd, void* out, std::size_t length) {
  auto* bytes = static_cast<unsigned char*>(out);
  return transfer_all(length, [&](std::size_t done) { return read(fd, bytes + done, length - done); });
}

ssize_t pread_all(int fd, void* out, std::size_t length, off_t at) {
  auto* bytes = static_cast<unsigned char*>(out);
  return transfer_all(length, [&](std::size_t done) {
    return pread(fd, bytes + done, length - done, at + static_cast<off_t>(done));
  });
}

}  // namespace korvel
