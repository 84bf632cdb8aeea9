// The session's answer board: slots claimed by calls, answered by the session
// across processes, given back by calls that died holding them, and a board that
// no other process can cut short.
#include "session_protocol/session_answers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

class AnswerBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = testing::make_temporary_directory("korvel-answers");
    std::string error;
    ASSERT_TRUE(session_.create(error)) << error;
    path_ = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(session_.fd());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // This process's descriptor for the file at `path`, opened for reading and writing.
  int descriptor(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    descriptors_.push_back(fd);
    return fd;
  }
  ~AnswerBoard() override {
    for (int fd : descriptors_) close(fd);
  }

  std::string directory_, path_;
  SessionAnswers session_;
  std::vector<int> descriptors_;
};

TEST_F(AnswerBoard, EachCallGetsItsOwnAnswer) {
  SessionAnswers first, second;
  ASSERT_TRUE(first.open(getpid(), session_.fd()));
  ASSERT_TRUE(second.open(getpid(), session_.fd()));
  std::uint32_t slot1, ticket1, slot2, ticket2;
  ASSERT_TRUE(first.claim(getpid(), slot1, ticket1));
  ASSERT_TRUE(second.claim(getpid(), slot2, ticket2));
  EXPECT_NE(slot1, slot2);
  EXPECT_NE(ticket1, ticket2);
  // A mark naming a slot that its writer does not hold is no answer to anyone.
  EXPECT_FALSE(session_.answer(slot1, getpid() + 1, ticket1));
  std::thread answering([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session_.answer(slot2, getpid(), ticket2);
  });
  EXPECT_TRUE(second.await(slot2, ticket2, 5000));
  answering.join();
  EXPECT_FALSE(first.await(slot1, ticket1, 30)) << "the other call's answer";
  first.free(slot1);
  second.free(slot2);
  EXPECT_FALSE(session_.answer(slot2, getpid(), ticket2)) << "a slot given up";
}

TEST_F(AnswerBoard, SlotsOfCallsThatDiedAreTakenAgain) {
  const pid_t child = fork();
  if (child == 0) {
    SessionAnswers board;
    std::uint32_t slot, ticket;
    if (!board.open(getppid(), session_.fd())) _exit(1);
    for (std::uint32_t i = 0; i < SessionAnswers::kSlots; ++i) {
      if (!board.claim(getpid(), slot, ticket)) _exit(2);
    }
    _exit(board.claim(getpid(), slot, ticket) ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "every slot taken, then none left";
  SessionAnswers board;
  ASSERT_TRUE(board.open(getpid(), session_.fd()));
  std::uint32_t slot, ticket;
  EXPECT_TRUE(board.claim(getpid(), slot, ticket));
}

// Any process of the user may open the board and write on it, but none can cut
// it short or make it longer: a mapping of it never faults. Scribbled words are
// no answer to anyone, and a slot scribbled over still takes its answer.
TEST_F(AnswerBoard, NoProcessCanCutTheBoardShort) {
  const int fd = descriptor(path_);
  EXPECT_NE(ftruncate(fd, 0), 0);
  EXPECT_EQ(errno, EPERM);
  EXPECT_NE(ftruncate(fd, 1 << 20), 0);
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string scribble(8192, '\xff');
  ASSERT_EQ(pwrite(fd, scribble.data(), scribble.size(), 64), static_cast<ssize_t>(scribble.size()));
  EXPECT_FALSE(session_.answer(0, getpid(), 1));
  EXPECT_FALSE(session_.answer(SessionAnswers::kSlots, getpid(), 1)) << "beyond the board";
  const std::uint32_t owner = static_cast<std::uint32_t>(getpid());
  ASSERT_EQ(pwrite(fd, &owner, sizeof owner, 64), static_cast<ssize_t>(sizeof owner));
  EXPECT_TRUE(session_.answer(0, getpid(), 5));
  // A scribbled header: calls no longer take it for a board.
  ASSERT_EQ(pwrite(fd, "scribble", 8, 0), 8);
  SessionAnswers board;
  EXPECT_FALSE(board.open(getpid(), session_.fd()));
}

// Only a sealed board of the board's size and mark, of this user's, opens.
TEST_F(AnswerBoard, OnlyABoardOpens) {
  std::ofstream(directory_ + "/other") << std::string(8256, 'x');
  std::ofstream(directory_ + "/file") << "KVANSWR1" << std::string(8248, '\0');
  ASSERT_EQ(mkfifo((directory_ + "/fifo").c_str(), 0600), 0);
  const int unsealed = memfd_create("unsealed", MFD_CLOEXEC);
  ASSERT_GE(unsealed, 0);
  descriptors_.push_back(unsealed);
  ASSERT_EQ(ftruncate(unsealed, 8256), 0);
  ASSERT_EQ(pwrite(unsealed, "KVANSWR1", 8, 0), 8);
  const int closed = descriptor(directory_ + "/other");
  close(closed);
  descriptors_.pop_back();
  const int fds[] = {descriptor(directory_ + "/other"), descriptor(directory_ + "/file"),
                     descriptor(directory_ + "/fifo"), unsealed, closed, 999};
  for (const int fd : fds) {
    SessionAnswers board;
    EXPECT_FALSE(board.open(getpid(), fd)) << fd;
  }
  SessionAnswers board;
  EXPECT_FALSE(board.open(999999999, session_.fd())) << "no such process";
  // A board of another user's, where this user may hand one over.
  if (geteuid() == 0) {
    ASSERT_EQ(fchown(session_.fd(), 65534, 65534), 0);
    EXPECT_FALSE(board.open(getpid(), session_.fd()));
  }
}

}  // namespace
}  // namespace korvel
