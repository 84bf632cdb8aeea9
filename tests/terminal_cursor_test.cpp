// The terminal's cursor in tmux panes: a call that reads the cursor writes where a
// shell's echo left it; one that places its output asks nothing, so keys typed
// meanwhile reach the shell; one that leaves the cursor alone gives it back where
// the terminal had it.
#include <gtest/gtest.h>

#include "support/korvel_pane.h"

namespace korvel::testing {
namespace {

class TerminalCursor : public KorvelPane {
 protected:
  std::string row(int number, int width) {
    const CapturedPane pane = tmux_.capture();
    std::string text;
    for (int column = 1; column <= width; ++column) text += pane.at(column, number).text;
    return text;
  }
};

TEST_F(TerminalCursor, WritingAtTheCursorFollowsTheShellsEcho) {
  start("echo hi; " + k() + " 'WR(there)'");
  ASSERT_TRUE(appears("done"));
  EXPECT_EQ(row(1, 3), "hi ");
  EXPECT_EQ(row(2, 6), "there ");
  EXPECT_EQ(trimmed_row(2), "there");
}

TEST_F(TerminalCursor, ACallThatLeavesTheCursorGivesItBack) {
  start(k() + " 'WRC(30,1,1,15) saved'; " + k() + " SC1; " + k() + " 'WRC(30,1,1,15) later'; printf '\\033[10;5Hxy'; " +
        k() + " RC1");
  ASSERT_TRUE(appears("done"));
  EXPECT_EQ(row(1, 35).substr(29), " saved") << "the restored screen is painted";
  int column, line;
  bool visible;
  tmux_.cursor(column, line, visible);
  EXPECT_EQ(column, 7) << "the cursor stays after the shell's text";
  EXPECT_EQ(line, 10);
}

TEST_F(TerminalCursor, KeysTypedDuringCallsThatPlaceTheirOutputReachTheShell) {
  start("echo > started; i=0; while [ $i -lt 300 ]; do " + k() +
        " 'WRC(1,1,1,15) x'; i=$((i+1)); done; echo > looped; read line; echo \"$line\" > got");
  ASSERT_TRUE(appears("started"));
  tmux_.send_keys({"typed ahead"}, true);
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(appears("got"));
  EXPECT_TRUE(read_file("looped").size() > 0);
  EXPECT_EQ(read_file("got"), "typed ahead\n");
  EXPECT_EQ(display().pending_key_count, 0) << "no key was taken from the shell";
}

}  // namespace
}  // namespace korvel::testing
