// The session's answer board: slots claimed by calls, answered by the session
// across processes, and given back by calls that died holding them.
#include "machine/session_answers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korvel {
namespace {

// Every test gets a fresh board in a temporary directory of its own, which is removed afterwards.
// The fixture's `session_` creates the board and plays the answering side, while the tests open
// the same path through further objects that play the calls. The two sides meet only in the shared
// mapping, in the order claim, answer, await, free.
class AnswerBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvel-answers-XXXXXX";
    directory_ = mkdtemp(pattern);
    path_ = directory_ + "/answers.1";
    std::string error;
    ASSERT_TRUE(session_.create(path_, error)) << error;
  }
  void TearDown() override { std::system(("rm -rf " + directory_).c_str()); }

  std::string directory_, path_;
  SessionAnswers session_;
};

TEST_F(AnswerBoard, EachCallGetsItsOwnAnswer) {
  SessionAnswers first, second;
  ASSERT_TRUE(first.open(path_));
  ASSERT_TRUE(second.open(path_));
  std::uint32_t slot1, ticket1, slot2, ticket2;
  ASSERT_TRUE(first.claim(getpid(), slot1, ticket1));
  // Both claims use one pid and so start probing at the same slot; the second finds it owned and
  // moves to the next. The ticket counter starts at zero, giving tickets 1 and 2.
  ASSERT_TRUE(second.claim(getpid(), slot2, ticket2));
  EXPECT_NE(slot1, slot2);
  EXPECT_NE(ticket1, ticket2);
  // A mark naming a slot that its writer does not hold is no answer to anyone.
  EXPECT_FALSE(session_.answer(slot1, getpid() + 1, ticket1));
  std::thread answering([&] {
    // The delay outlasts the 150 microsecond spin in `await`, so the waiter normally reaches the
    // futex sleep.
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
    if (!board.open(path_)) _exit(1);
    for (std::uint32_t i = 0; i < SessionAnswers::kSlots; ++i) {
      if (!board.claim(getpid(), slot, ticket)) _exit(2);
    }
    // With all 1024 owners set to this live process, neither pass of `claim` finds a slot.
    _exit(board.claim(getpid(), slot, ticket) ? 3 : 0);
  }
  int status = 0;
  // Reaping the child first matters: its pid must be gone before the second pass of `claim` can
  // take over a slot.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "every slot taken, then none left";
  SessionAnswers board;
  ASSERT_TRUE(board.open(path_));
  std::uint32_t slot, ticket;
  EXPECT_TRUE(board.claim(getpid(), slot, ticket));
}

TEST_F(AnswerBoard, OnlyABoardOpens) {
  SessionAnswers board;
  EXPECT_FALSE(board.open(directory_ + "/missing"));
  // 8256 is 64 + 1024 * 8, the exact board size, so only the magic bytes refuse this file; the
  // next has the magic but is too short.
  std::ofstream(directory_ + "/other") << std::string(8256, 'x');
  EXPECT_FALSE(board.open(directory_ + "/other"));
  std::ofstream(directory_ + "/short") << "KVANSWR1";
  EXPECT_FALSE(board.open(directory_ + "/short"));
  EXPECT_EQ(symlink(path_.c_str(), (directory_ + "/link").c_str()), 0);
  EXPECT_FALSE(board.open(directory_ + "/link"));
  ASSERT_EQ(mkfifo((directory_ + "/fifo").c_str(), 0600), 0);
  EXPECT_FALSE(board.open(directory_ + "/fifo"));
  // A board of another user's, where this user may hand one over.
  if (geteuid() == 0) {
    ASSERT_EQ(std::system(("cp " + path_ + " " + directory_ + "/theirs").c_str()), 0);
    ASSERT_EQ(chown((directory_ + "/theirs").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(board.open(directory_ + "/theirs"));
  }
}

}  // namespace
}  // namespace korvel
