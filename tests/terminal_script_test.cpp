// A script typed at the terminal (`korvel I` with no file name): each line runs as
// it is entered, what it draws is on the terminal at once, and what is typed echoes
// as in any line-reading program.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "support/korvel_pane.h"

namespace korvel::testing {
namespace {

using TerminalScript = KorvelPane;

TEST_F(TerminalScript, LinesTypedAtTheTerminalRunAsTheyAreEntered) {
  std::remove(display_path().c_str());
  ASSERT_TRUE(tmux_.start(80, 25, korvel_environment() + k() + " I; echo finished=$?; exec sleep 60"));
  // Keys typed while the call starts would be typed-ahead keys, as on the PC; the
  // line is typed once the call waits for it, which it shows by writing the display
  // back before the wait.
  const auto written_back = [&] {
    struct stat info {};
    return stat(display_path().c_str(), &info) == 0 && info.st_size > 0;
  };
  ASSERT_TRUE(wait_until(written_back, kWaitBound));
  tmux_.send_keys({"WRC(30,12,1,14)drawn-while-running"}, true);
  EXPECT_TRUE(pane_shows("WRC(30,12,1,14)drawn-while-running")) << "what is typed echoes";
  tmux_.send_keys({"Enter"});
  const bool painted = wait_until(
      [&] {
        const CapturedPane pane = tmux_.capture();
        return pane.at(30, 12).text == "d" && pane.at(48, 12).text == "g";
      },
      kWaitBound);
  EXPECT_TRUE(painted) << "the line's drawing is on the terminal while the call goes on\n"
                       << tmux_.tmux("capture-pane -p");
  // The end of the input (Ctrl-D) ends the script and the call.
  tmux_.send_keys({"C-d"});
  EXPECT_TRUE(pane_shows("finished=0"));
  EXPECT_EQ(row_text(12).substr(29, 19), "drawn-while-running");
}

}  // namespace
}  // namespace korvel::testing
