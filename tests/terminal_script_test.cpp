// A script typed at the terminal (`korvel I` with no file name): each line runs as
// it is entered, what it draws is on the terminal at once, and what is typed echoes
// as in any line-reading program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

#include "support/program.h"
#include "support/required_tools.h"
#include "support/tmux.h"

namespace korvel::testing {
namespace {

class TerminalScript : public ::testing::Test, public ProgramFixture {
 protected:
  void SetUp() override {
    KORVEL_SKIP_WITHOUT("tmux");
  }
  // Waits for `text` to stand on the pane.
  bool shows(const std::string& text) {
    for (int waited = 0; waited < 5000; waited += 20) {
      if (tmux_.tmux("capture-pane -p").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  TmuxServer tmux_;
};

TEST_F(TerminalScript, LinesTypedAtTheTerminalRunAsTheyAreEntered) {
  std::remove(display_path().c_str());
  const std::string command = "export KORVEL_SCREEN=" + shell_quote(display_path()) +
                              " COMSPEC=/bin/sh LC_ALL=C.UTF-8 TERM=screen; cd " + shell_quote(directory()) + "; " +
                              shell_quote(KORVEL_BINARY) + " I; echo finished=$?; exec sleep 60";
  ASSERT_TRUE(tmux_.start(80, 25, command));
  // Keys typed while the call starts would be typed-ahead keys, as on the PC; the
  // line is typed once the call waits for it, which it shows by writing the display
  // back before the wait.
  const auto written_back = [&] {
    struct stat info {};
    return stat(display_path().c_str(), &info) == 0 && info.st_size > 0;
  };
  for (int waited = 0; waited < 5000 && !written_back(); waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(written_back());
  tmux_.send_keys({"WRC(30,12,1,14)drawn-while-running"}, true);
  EXPECT_TRUE(shows("WRC(30,12,1,14)drawn-while-running")) << "what is typed echoes";
  tmux_.send_keys({"Enter"});
  bool painted = false;
  for (int waited = 0; waited < 5000 && !painted; waited += 20) {
    const CapturedPane pane = tmux_.capture();
    painted = pane.at(30, 12).text == "d" && pane.at(48, 12).text == "g";
    if (!painted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(painted) << "the line's drawing is on the terminal while the call goes on\n"
                       << tmux_.tmux("capture-pane -p");
  // The end of the input (Ctrl-D) ends the script and the call.
  tmux_.send_keys({"C-d"});
  EXPECT_TRUE(shows("finished=0"));
  EXPECT_EQ(row_text(12).substr(29, 19), "drawn-while-running");
}

}  // namespace
}  // namespace korvel::testing
