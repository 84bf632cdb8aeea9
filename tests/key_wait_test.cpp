// WFK in the real binary without a terminal: keys piped on standard input, and a
// wait whose input ends before its key lets the call go on.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvel::testing
