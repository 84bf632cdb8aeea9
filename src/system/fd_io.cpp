// Whole reads and writes on a file descriptor, repeated over short transfers and
// signals.
#include "system/fd_io.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace korvel {
namespace {

// Calls `transfer(offset_into_buffer)` until `length` bytes have moved; stops at
// a failure or a call that moves none. The bytes moved, or -1 on a failure.
template <typename Transfer>
ssize_t transfer_all(std::size_t length, Transfer transfer) {
  std::size_t done = 0;
  // A length of zero makes no call at all and returns 0, so an empty write counts as done.
  while (done < length) {
    const ssize_t n = transfer(done);
    // An interrupted call has moved nothing, so it is repeated at the same offset. This has to be
    // tested before the general failure below.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // For a read this is the end of the input; without the break the loop would ask again forever.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Calls `transfer(pieces, count, offset)` until every piece has moved, stepping
// past what each call moved; the same stops as transfer_all.
template <typename Transfer>
ssize_t transfer_pieces(iovec* pieces, int count, off_t at, Transfer transfer) {
  std::size_t done = 0;
  while (count > 0) {
    // Empty pieces are dropped before the call, so a result of 0 means that nothing more moves,
    // not that there was nothing to ask for.
    if (pieces->iov_len == 0) {
      ++pieces;
      --count;
      continue;
    }
    const ssize_t n = transfer(pieces, count, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // Uses up `n` bytes from the front of the list. With pieces of 4, 6 and 4 bytes and n = 7, the
    // first is passed, the second starts 3 bytes further on with 3 left, and the next call gets
    // two pieces at offset at + 7.
    for (auto left = static_cast<std::size_t>(n); left > 0;) {
      const std::size_t step = std::min(left, pieces->iov_len);
      pieces->iov_base = static_cast<unsigned char*>(pieces->iov_base) + step;
      pieces->iov_len -= step;
      left -= step;
      if (pieces->iov_len == 0) {
        ++pieces;
        --count;
      }
    }
  }
  return static_cast<ssize_t>(done);
}

std::size_t total_length(const iovec* pieces, int count) {
  std::size_t length = 0;
  for (int i = 0; i < count; ++i) length += pieces[i].iov_len;
  return length;
}

}  // namespace

bool write_all(int fd, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A transfer that stopped early gives a smaller count or -1, and either differs from `length`.
  return transfer_all(length, [&](std::size_t done) { return write(fd, bytes + done, length - done); }) ==
         static_cast<ssize_t>(length);
}

bool pwrite_all(int fd, const void* data, std::size_t length, off_t at) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return transfer_all(length,
                      [&](std::size_t done) {
                        // Buffer and file offset advance together, as pwrite does not move the
                        // file's position itself.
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

bool pwritev_all(int fd, iovec* pieces, int count, off_t at) {
  // Taken before the transfer, which shrinks the lengths in `pieces` as it goes.
  const std::size_t length = total_length(pieces, count);
  return transfer_pieces(pieces, count, at, [fd](const iovec* p, int n, off_t offset) {
           return pwritev(fd, p, n, offset);
         }) == static_cast<ssize_t>(length);
}

ssize_t preadv_all(int fd, iovec* pieces, int count, off_t at) {
  return transfer_pieces(pieces, count, at,
                         [fd](const iovec* p, int n, off_t offset) { return preadv(fd, p, n, offset); });
}

}  // namespace korvel
