// The thread that reads the inside's output; see output_reader.h.
#include "session/output_reader.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace korvel {

bool OutputReader::start(std::string& error) {
  event_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (event_ < 0 || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot read the inside's output: ") + std::strerror(errno);
    return false;
  }
  // The signals are the loop's, but for a fault of the thread's own, whose
  // handler puts the outer terminal back wherever it happens.
  sigset_t all, previous;
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&all, fault);
  // A new thread inherits the mask of the one that creates it, so the mask is set before the
  // creation and put back after it, also when the creation failed.
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    thread_ = std::thread(&OutputReader::read_on, this);
  } catch (const std::system_error& failure) {
    error = std::string("cannot read the inside's output: ") + failure.what();
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread_.joinable();
}

void OutputReader::stop() {
  if (thread_.joinable()) {
    {
      // Set under the lock, so that the thread cannot test the flag, miss the notice and then
      // sleep. It may wait for room or in poll: the notice ends the one, the byte in the pipe the
      // other.
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    room_.notify_all();
    const char byte = 0;
    (void)!write(wake_[1], &byte, 1);
    thread_.join();
  }
  for (int* fd : {&event_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool OutputReader::take(std::string& bytes) {
  bytes.clear();
  std::lock_guard<std::mutex> hold(lock_);
  // Measured before the empty check, so a take that finds nothing also ends a flood and the next
  // read wakes the loop at once.
  flooding_ = buffer_.size() >= kFloodStart;
  if (buffer_.empty()) return false;
  bytes.swap(buffer_);
  // Once the output has ended the descriptor stays readable, so that the loop still learns of the
  // end after the last bytes.
  signal(ended_);
  room_.notify_all();
  return true;
}

bool OutputReader::flooding() const {
  std::lock_guard<std::mutex> hold(lock_);
  return flooding_;
}

bool OutputReader::ended() {
  std::lock_guard<std::mutex> hold(lock_);
  return ended_ && buffer_.empty();
}

void OutputReader::read_on() {
  // The terminal hands over a few kilobytes a read.
  char chunk[16 * 1024];
  while (true) {
    {
      std::unique_lock<std::mutex> hold(lock_);
      // Room is tested before a read, not for its size: from 65535 bytes a full chunk of 16384 can
      // bring the buffer to 81919.
      room_.wait(hold, [this] { return stopping_ || buffer_.size() < kBound; });
      if (stopping_) return;
    }
    // Read without the lock, so that a take need not wait for the system call.
    const ssize_t n = read(master_, chunk, sizeof chunk);
    if (n > 0) {
      std::lock_guard<std::mutex> hold(lock_);
      buffer_.append(chunk, static_cast<std::size_t>(n));
      if (!flooding_ || buffer_.size() >= kFloodWake) signal(true);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      poll(fds, 2, -1);
      continue;
    }
    // Every program inside has closed the terminal.
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
    signal(true);
    return;
  }
}

void OutputReader::signal(bool waiting) {
  // The descriptor's count is thus 0 or 1, and one read clears it.
  if (waiting == signalled_) return;
  eventfd_t count;
  if (waiting) {
    eventfd_write(event_, 1);
  } else {
    eventfd_read(event_, &count);
  }
  signalled_ = waiting;
}

}  // namespace korvel
