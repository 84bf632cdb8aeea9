// WFK in the real binary without a terminal: keys piped on standard input, a wait
// whose input ends before its key lets the call go on, and an unknown sequence
// that spans reads is no key at all.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace korvel::testing {
namespace {

class KeyWaitProgram : public ::testing::Test, public ProgramFixture {};

TEST_F(KeyWaitProgram, PipedKeysEndTheWait) {
  const ProgramResult r = korvel({"WFK(+)"}, "ab\ncd");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(trimmed_row(1), "Press ENTER To Continue");
  EXPECT_EQ(display().cursor_column, 24);
}

TEST_F(KeyWaitProgram, InputThatEndsFirstLetsTheScriptGoOn) {
  const ProgramResult r = script("WFK(y)\nECH\nafter\n");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // No line end follows the prompt: the next line's echo stands right after it.
  EXPECT_EQ(trimmed_row(1), "Press Y To Continueafter");
}

TEST_F(KeyWaitProgram, AnOverLongSequenceIsNoKeyHoweverItIsRead) {
  // The call reads the pipe 256 bytes at a time: after 200 keys the sequence begins
  // in one read and ends in the next, after 10 it lies in one read. Either way none
  // of its digits satisfies the wait: the real 1 does, the wait takes the key after
  // it as the key's second code, and one z is left.
  for (const std::size_t keys_before : {10, 200}) {
    SCOPED_TRACE(std::to_string(keys_before) + " keys before the sequence");
    const std::string input = std::string(keys_before, 'a') + "\x1b[" + std::string(100, '1') + "~1zz";
    set_display(DisplayState::fresh());
    const ProgramResult r = korvel({"WFK(1)"}, input);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const DisplayState state = display();
    ASSERT_EQ(state.pending_key_count, 1);
    EXPECT_EQ(state.pending_keys[0], 'z');
  }
}

}  // namespace
}  // namespace korvel::testing
