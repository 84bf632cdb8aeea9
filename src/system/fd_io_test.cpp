// Whole reads and writes: pieces gathered across short reads and a signal, the
// end of the input, failures, and the positioned forms, scattered ones included.
#include "system/fd_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

// A file of its own for a test, open for reading and writing, its name and
// directory already gone (-1 if it cannot be made).
int unnamed_file() {
  const std::string directory = testing::make_temporary_directory("korvel-fd-io");
  const std::string name = directory + "/file";
  const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  unlink(name.c_str());
  rmdir(directory.c_str());
  return fd;
}

std::atomic<bool> signal_handled{false};
void note_signal(int) { signal_handled = true; }

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (int fd : ends) {
      if (fd >= 0) close(fd);
    }
  }
  void close_writer() {
    close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

// The reader waits in read for the second half, between which a signal that does
// not restart calls arrives: the read is repeated, not given up.
TEST(FdIo, ReadAllGathersPiecesAcrossASignal) {
  struct sigaction handler {}, old {};
  handler.sa_handler = note_signal;
  sigemptyset(&handler.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &handler, &old), 0);
  sigset_t usr1, old_mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_UNBLOCK, &usr1, &old_mask);
  signal_handled = false;
  Pipe p;
  const std::string sent = "first half|second half";
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    ASSERT_TRUE(write_all(p.ends[1], sent.data(), 11));
    while (!signal_handled) {
      pthread_kill(reader, SIGUSR1);
      std::this_thread::yield();
    }
    ASSERT_TRUE(write_all(p.ends[1], sent.data() + 11, sent.size() - 11));
  });
  std::string got(sent.size(), '\0');
  EXPECT_EQ(read_all(p.ends[0], got.data(), got.size()), static_cast<ssize_t>(sent.size()));
  writer.join();
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(got, sent);
}

TEST(FdIo, ReadAllStopsShortAtTheEnd) {
  Pipe p;
  ASSERT_TRUE(write_all(p.ends[1], "abc", 3));
  p.close_writer();
  char got[8] = {};
  EXPECT_EQ(read_all(p.ends[0], got, sizeof got), 3);
  EXPECT_EQ(std::string(got), "abc");
  EXPECT_EQ(read_all(p.ends[0], got, sizeof got), 0);
}

// More than a pipe holds at once: the writes come back short or wait, and all of
// it arrives.
TEST(FdIo, WriteAllSendsMoreThanThePipeHolds) {
  Pipe p;
  std::string sent(1 << 20, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7);
  std::string got(sent.size(), '\0');
  ssize_t read_bytes = 0;
  std::thread reader([&] { read_bytes = read_all(p.ends[0], got.data(), got.size()); });
  EXPECT_TRUE(write_all(p.ends[1], sent.data(), sent.size()));
  reader.join();
  EXPECT_EQ(read_bytes, static_cast<ssize_t>(sent.size()));
  EXPECT_EQ(got, sent);
}

TEST(FdIo, FailuresAreReported) {
  Pipe p;
  p.close_writer();
  char byte = 0;
  errno = 0;
  EXPECT_FALSE(write_all(p.ends[0], "x", 1));
  EXPECT_EQ(errno, EBADF);
  errno = 0;
  EXPECT_EQ(read_all(-1, &byte, 1), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(pwrite_all(p.ends[0], "x", 1, 0));  // a pipe has no offsets
  EXPECT_EQ(pread_all(p.ends[0], &byte, 1, 0), -1);
}

TEST(FdIo, PositionedFormsLeaveThePositionAlone) {
  const int fd = unnamed_file();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(write_all(fd, "0123456789", 10));
  ASSERT_EQ(lseek(fd, 2, SEEK_SET), 2);
  EXPECT_TRUE(pwrite_all(fd, "ab", 2, 5));
  char got[16] = {};
  EXPECT_EQ(pread_all(fd, got, 4, 4), 4);
  EXPECT_EQ(std::string(got), "4ab7");
  EXPECT_EQ(pread_all(fd, got, sizeof got, 8), 2);  // the file ends after two
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 2);
  close(fd);
}

// The scattered forms move a stretch of the file through pieces of any length,
// empty ones among them; the end of the file stops a read inside a piece.
TEST(FdIo, ScatteredFormsMoveAStretchOfTheFileThroughItsPieces) {
  const int fd = unnamed_file();
  ASSERT_GE(fd, 0);
  char head[] = "head", empty[1] = {}, body[] = "-body-", tail[] = "tail";
  iovec written[] = {{head, 4}, {empty, 0}, {body, 6}, {tail, 4}};
  ASSERT_TRUE(pwritev_all(fd, written, 4, 3));
  char got[24] = {};
  EXPECT_EQ(pread_all(fd, got, sizeof got, 0), 17);
  EXPECT_EQ(std::string(got, 17), std::string("\0\0\0head-body-tail", 17));
  char first[3] = {}, second[8] = {}, third[8] = {};
  iovec read[] = {{first, 3}, {second, 8}, {third, 8}};
  EXPECT_EQ(preadv_all(fd, read, 3, 5), 12) << "the file ends inside the third piece";
  EXPECT_EQ(std::string(first, 3), "ad-");
  EXPECT_EQ(std::string(second, 8), "body-tai");
  EXPECT_EQ(std::string(third, 1), "l");
  close(fd);
  Pipe p;
  iovec pieces[] = {{head, 4}};
  EXPECT_FALSE(pwritev_all(p.ends[1], pieces, 1, 0));  // a pipe has no offsets
  EXPECT_EQ(preadv_all(p.ends[0], pieces, 1, 0), -1);
}

}  // namespace
}  // namespace korvel
