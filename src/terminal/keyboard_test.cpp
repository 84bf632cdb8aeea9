// The keyboard's bounded wait, on a real pipe: a key there answers at once, keys
// kept in the display count, no key in time ends the wait after its bound, and
// an input that has ended ends it at once.
#include "terminal/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

namespace korvel {
namespace {

using Clock = std::chrono::steady_clock;

class KeyboardWait : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void end_input() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  int fds_[2] = {-1, -1};
  Display display_;
};

TEST_F(KeyboardWait, AKeyThereAnswersAtOnce) {
  Keyboard keyboard(fds_[0]);
  type("\x1b[B");
  EXPECT_TRUE(keyboard.wait_for_key(display_, 5000));
  EXPECT_EQ(keyboard.read_key(display_), 0);
  EXPECT_EQ(keyboard.read_key(display_), 80);
  display_.state().pending_keys[0] = 'p';
  display_.state().pending_key_count = 1;
  EXPECT_TRUE(keyboard.wait_for_key(display_, 0)) << "a pending key is a key";
  EXPECT_EQ(keyboard.read_key(display_), 'p');
}

TEST_F(KeyboardWait, NoKeyInTimeEndsTheWaitAfterItsBound) {
  Keyboard keyboard(fds_[0]);
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(keyboard.wait_for_key(display_, 150));
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_FALSE(keyboard.wait_for_key(display_, 0));
  type("q");
  EXPECT_TRUE(keyboard.wait_for_key(display_, 0));
  EXPECT_EQ(keyboard.read_key(display_), 'q');
}

TEST_F(KeyboardWait, AnEndedInputEndsTheWaitAtOnce) {
  Keyboard keyboard(fds_[0]);
  type("z");
  end_input();
  EXPECT_TRUE(keyboard.wait_for_key(display_, -1));
  EXPECT_EQ(keyboard.read_key(display_), 'z');
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(keyboard.wait_for_key(display_, -1));
  EXPECT_FALSE(keyboard.wait_for_key(display_, 10000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(keyboard.read_key(display_), -1);
}

}  // namespace
}  // namespace korvel
