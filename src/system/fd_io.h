// Whole reads and writes on a file descriptor: a call that moves fewer bytes than
// asked, or is interrupted by a signal before moving any, is repeated until the
// whole buffer has gone or the descriptor fails. Safe in a signal handler: they
// only call read, write, pread and pwrite (and their scattered forms).
#pragma once

#include <cstddef>
#include <sys/types.h>
#include <sys/uio.h>

namespace korvel {

// Writes all `length` bytes of `data`. False when a write fails (errno tells why)
// or writes nothing.
bool write_all(int fd, const void* data, std::size_t length);

// The same at offset `at` of a file, leaving the file's position where it was.
bool pwrite_all(int fd, const void* data, std::size_t length, off_t at);

// Reads until `length` bytes have arrived or the input ends: the number read,
// fewer than `length` at the end of the input, or -1 when a read fails (errno tells
// why; what was read before is in `out` all the same).
ssize_t read_all(int fd, void* out, std::size_t length);

// The same from offset `at` of a file, leaving the file's position where it was.
ssize_t pread_all(int fd, void* out, std::size_t length, off_t at);

// The scattered forms at offset `at`: the pieces, in turn, hold one stretch of the
// file. `pieces` is used up on the way (its entries are moved past what has gone).
bool pwritev_all(int fd, iovec* pieces, int count, off_t at);
ssize_t preadv_all(int fd, iovec* pieces, int count, off_t at);

}  // namespace korvel
