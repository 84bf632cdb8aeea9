// The keyboard's bounded wait, on a real pipe: a key there answers at once, keys
// kept in the display count, no key in time ends the wait after its bound, and
// an input that has ended ends it at once. Mouse reports, where they are kept,
// come in their place among the keys. Beside each key's code, the character it
// typed as the terminal sent it.
#include "terminal/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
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

TEST_F(KeyboardWait, MouseReportsComeInTheirPlaceWhereKept) {
  Keyboard keyboard(fds_[0]);
  keyboard.keep_mouse_reports(true);
  display_.state().pending_keys[0] = 'p';
  display_.state().pending_key_count = 1;
  type("a\x1b[<0;31;12M\x1b[<0;31;12mb\x1b[<65;1;2M");
  end_input();
  MouseReport report;
  EXPECT_FALSE(keyboard.take_mouse(display_, report)) << "the pending key comes first";
  EXPECT_EQ(keyboard.read_key(display_), 'p');
  EXPECT_TRUE(keyboard.wait_for_key(display_, 0));
  EXPECT_FALSE(keyboard.take_mouse(display_, report)) << "so does the key typed before the click";
  EXPECT_EQ(keyboard.read_key(display_), 'a');
  ASSERT_TRUE(keyboard.wait_for_key(display_, 0)) << "a report counts as a key";
  ASSERT_TRUE(keyboard.take_mouse(display_, report));
  EXPECT_EQ(report.button, 0);
  EXPECT_EQ(report.column, 31);
  EXPECT_EQ(report.row, 12);
  EXPECT_FALSE(report.release);
  ASSERT_TRUE(keyboard.wait_for_key(display_, 0));
  ASSERT_TRUE(keyboard.take_mouse(display_, report));
  EXPECT_TRUE(report.release);
  EXPECT_EQ(keyboard.read_key(display_), 'b');
  // A reader of keys passes a report over.
  EXPECT_EQ(keyboard.read_key(display_), -1);
}

TEST_F(KeyboardWait, MouseReportsAreDroppedUnlessKept) {
  Keyboard keyboard(fds_[0]);
  type("a\x1b[<0;31;12Mb");
  EXPECT_EQ(keyboard.read_key(display_), 'a');
  EXPECT_EQ(keyboard.read_key(display_), 'b');
  MouseReport report;
  EXPECT_FALSE(keyboard.take_mouse(display_, report));
  // Kept, then left unread at the end of the call: no key for a later call.
  keyboard.keep_mouse_reports(true);
  type("\x1b[<0;1;1Mc");
  EXPECT_TRUE(keyboard.wait_for_key(display_, 5000));
  keyboard.save_unread(display_);
  ASSERT_EQ(display_.state().pending_key_count, 1);
  EXPECT_EQ(display_.state().pending_keys[0], 'c');
}

// The keys of a bracketed paste are marked as pasted, CR LF in one is one line
// end; dropping the rest of a paste waits for its end and keeps the keys typed
// after it; a later call gets no key of a paste, the rest of one under way read
// and dropped first.
TEST_F(KeyboardWait, APasteIsMarkedAndDroppedToItsEnd) {
  Keyboard keyboard(fds_[0]);
  type("a\x1b[200~b\r\nc\x7f");
  EXPECT_EQ(keyboard.read_key(display_), 'a');
  EXPECT_FALSE(keyboard.last_pasted());
  const int pasted[] = {'b', 13, 'c'};
  for (const int code : pasted) {
    EXPECT_EQ(keyboard.read_key(display_), code);
    EXPECT_TRUE(keyboard.last_pasted()) << code;
  }
  std::thread rest([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    type("d\x1b[201~e");
  });
  keyboard.drop_paste();
  rest.join();
  EXPECT_EQ(keyboard.read_key(display_), 'e');
  EXPECT_FALSE(keyboard.last_pasted());

  type("g\x1b[200~hi\x1b[201~j\x1b[200~k");
  EXPECT_TRUE(keyboard.wait_for_key(display_, 5000));
  std::thread end([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    type("l\x1b[201~m");
  });
  keyboard.save_unread(display_);
  end.join();
  const DisplayState& state = display_.state();
  EXPECT_EQ(std::string(state.pending_keys.begin(), state.pending_keys.begin() + state.pending_key_count), "gjm");
}

TEST_F(KeyboardWait, EachKeyKeepsTheCharacterItTyped) {
  Keyboard keyboard(fds_[0]);
  type("\xc3\xa9\xe2\x82\xac\xff" "a\r\x1b[A");
  end_input();
  const struct {
    int code;
    const char* typed;
  } keys[] = {
      {0x82, "\xc3\xa9"},      // é, which CP437 has
      {'?', "\xe2\x82\xac"},  // €, which it lacks
      {0xff, "\xff"},         // a byte that is no UTF-8
      {'a', "a"},
      {13, ""},              // Enter types no character
      {0, ""},               // nor does an extended key
      {72, ""},
  };
  for (const auto& key : keys) {
    EXPECT_EQ(keyboard.read_key(display_), key.code);
    EXPECT_EQ(keyboard.last_typed(), key.typed) << key.code;
  }
  display_.state().pending_keys[0] = 0x82;
  display_.state().pending_key_count = 1;
  EXPECT_EQ(keyboard.read_key(display_), 0x82);
  EXPECT_EQ(keyboard.last_typed(), "") << "a key kept in the display holds only its code";
}

}  // namespace
}  // namespace korvel
