// The commands that work the terminal itself, in tmux panes: the cursor switched
// off and on, the interrupt keys of Ctrl-Break checking, key waits ended by real
// keys, Ctrl-C during a wait, a restored screen, and a child program on the
// terminal in its normal modes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "support/korvel_pane.h"

namespace korvel::testing {
namespace {

class TerminalCommands : public KorvelPane {
 protected:
  // Waits for a key wait's prompt on the pane.
  bool prompted() { return pane_shows("To Continue"); }
  // Types one key after another, with time between them, so that none is taken as
  // typed ahead of the one before.
  void type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      tmux_.send_keys({key});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }
};

TEST_F(TerminalCommands, TheCursorHiddenAndShownOnTheTerminal) {
  start(k() + " COFF; echo > off; read line; " + k() + " CON");
  ASSERT_TRUE(appears("off"));
  int column, row;
  bool visible = true;
  tmux_.cursor(column, row, visible);
  EXPECT_FALSE(visible) << "the hidden cursor outlasts the call";
  type({"Enter"});
  ASSERT_TRUE(appears("done"));
  tmux_.cursor(column, row, visible);
  EXPECT_TRUE(visible);
}

// EC turns the interrupt keys that DC turned off on again; so does a reset of the
// display, which makes Ctrl-Break checking on.
TEST_F(TerminalCommands, BreakCheckingSwitchesTheInterruptKeys) {
  start(k() + " DC; stty -a > off; " + k() + " EC; stty -a > on; " + k() + " DC; " +
        shell_quote(KORVEL_SCREEN_BINARY) + " reset; stty -a > reset; " + shell_quote(KORVEL_SCREEN_BINARY) +
        " info > info");
  ASSERT_TRUE(appears("done"));
  EXPECT_NE(read_file("off").find("-isig"), std::string::npos) << read_file("off");
  for (const char* name : {"on", "reset"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read_file(name).find("-isig"), std::string::npos) << read_file(name);
    EXPECT_NE(read_file(name).find("isig"), std::string::npos);
  }
  EXPECT_NE(read_file("info").find("break-check on"), std::string::npos) << read_file("info");
}

TEST_F(TerminalCommands, KeyWaitsEndOnlyOnTheirKey) {
  struct Case {
    const char* command;
    std::vector<std::string> ignored;  // keys read and discarded
    std::string ending;                // the key that ends the wait
  };
  const Case cases[] = {
      {"WFK(-)", {"Enter", "a", "F1", "Up", "M-x"}, "Escape"},
      {"WFK(+)", {"Escape", "x", "F5"}, "Enter"},
      {"WFK(y)", {"n", "F1", "Enter"}, "Y"},
      {"WFK(Y)", {"z"}, "y"},
      {"WFK(;)", {"F2", ":"}, "F1"},
      {"WFK( )", {}, "Down"},
  };
  for (const Case& c : cases) {
    tmux_.tmux("kill-server");
    for (const char* name : {"/done", "/ended", "/info"}) std::remove((directory() + name).c_str());
    // A new pane is blank, as a fresh display is.
    set_display(DisplayState::fresh());
    start(k() + " " + shell_quote(c.command) + "; echo > ended; " + shell_quote(KORVEL_SCREEN_BINARY) +
          " info > info");
    ASSERT_TRUE(prompted()) << c.command;
    type(c.ignored);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(read_file("ended"), "") << c.command << ": ended before its key";
    type({c.ending});
    EXPECT_TRUE(appears("done")) << c.command << ": did not end on " << c.ending;
    // Both codes of an extended key were taken: none is left for a later call.
    EXPECT_NE(read_file("info").find("pending-keys 0\n"), std::string::npos) << c.command << read_file("info");
  }
}

TEST_F(TerminalCommands, CtrlCEndsAWaitCleanly) {
  // The shell traps INT, so that it goes on after the call that the key ended.
  start("trap : INT; " + k() + " 'WAI(30)'; echo $? > status; stty -a > modes");
  // The key is typed once the call waits in its own modes, not before it runs.
  ASSERT_TRUE(wait_until([&] { return has_mode(pane_modes(), "-icanon"); }, kWaitBound));
  const auto start_time = std::chrono::steady_clock::now();
  tmux_.send_keys({"C-c"});
  ASSERT_TRUE(appears("done"));
  EXPECT_LT(std::chrono::steady_clock::now() - start_time, std::chrono::seconds(5));
  EXPECT_EQ(read_file("status"), "130\n");
  const std::string modes = read_file("modes");
  EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
  EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;
}

// Ctrl-C during a child ends the call after the child; the call does not ask the
// terminal for its cursor on its way out, so no answer is left for the shell to read.
TEST_F(TerminalCommands, CtrlCDuringAChildLeavesNoAnswerBehind) {
  write_file("s", "DOS(echo > started; sleep 3)\nWR(after)\n");
  start("trap : INT; " + k() + " I s; echo $? > status; stty -icanon min 0 time 5; cat > stray; stty icanon");
  ASSERT_TRUE(appears("started"));
  tmux_.send_keys({"C-c"});
  ASSERT_TRUE(appears("done"));
  EXPECT_EQ(read_file("status"), "130\n");
  EXPECT_EQ(read_file("stray"), "");
}

TEST_F(TerminalCommands, WithoutBreakCheckingCtrlCDoesNotInterrupt) {
  start("trap : INT; " + k() + " DC; " + k() + " 'WAI(2)'; echo $? > status; " + k() + " EC");
  // Typed while the pause runs (in its own modes), the key would end it if it could.
  ASSERT_TRUE(wait_until([&] { return has_mode(pane_modes(), "-icanon"); }, kWaitBound));
  tmux_.send_keys({"C-c"});
  ASSERT_TRUE(appears("done"));
  EXPECT_EQ(read_file("status"), "0\n");
}

TEST_F(TerminalCommands, ARestoredScreenReachesTheTerminal) {
  start(k() + " 'WRC(1,1,1,15) saved text'; " + k() + " SC1; " + k() + " 'CL(0)'; " + k() + " RC1");
  ASSERT_TRUE(appears("done"));
  const CapturedPane pane = tmux_.capture();
  std::string row;
  for (int column = 2; column <= 11; ++column) row += pane.at(column, 1).text;
  EXPECT_EQ(row, "saved text");
}

// The terminal may show something other than the display (what a shell or a child
// wrote there): every cell a call writes is shown, even one that already held it.
TEST_F(TerminalCommands, WhatACallWritesShowsOverWhatTheTerminalShowed) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;  // row 1 of the pane from column 1
    bool waits;            // the call waits for a key, which the test types
  };
  const std::string text = " 'WRC(1,1,1,15)korvel text'";
  const std::string prompt = " 'WRC(1,1,0,7)Press Any Key To Continue'";
  const std::string clear_pane = "; printf '\\033[H\\033[2J'; ";
  const Case cases[] = {
      {"a clear over the shell's text", k() + " 'CL(0)'; printf '\\033[Hshell text'; " + k() + " 'CL(0)'",
       "          ", false},
      {"a text the display held", k() + text + "; printf '\\033[Hshell text!'; " + k() + text, "korvel text", false},
      // "settled": the pane no longer shows the first call's prompt (the XY call's
      // cursor report came back after the clear), so a prompt seen now is WFK's.
      {"a prompt the display held",
       k() + prompt + clear_pane + k() + " 'XY(1,1)'; echo > settled; " + k() + " 'WFK( )'",
       "Press Any Key To Continue", true},
      {"a screen restored after a child cleared the terminal",
       "printf 'WRC(1,1,1,15)korvel text\\nSC1\\nDOS(printf \"\\\\033[H\\\\033[2Jchild\")\\nRC1\\n' > s; " +
           k() + " I s",
       "korvel text", false},
  };
  for (const Case& c : cases) {
    tmux_.tmux("kill-server");
    std::remove((directory() + "/done").c_str());
    std::remove((directory() + "/settled").c_str());
    set_display(DisplayState::fresh());
    start(c.body);
    if (c.waits) {
      ASSERT_TRUE(appears("settled")) << c.name;
      ASSERT_TRUE(prompted()) << c.name << ": the prompt was not shown";
      type({"x"});
    }
    ASSERT_TRUE(appears("done")) << c.name;
    const CapturedPane pane = tmux_.capture();
    std::string row;
    for (int column = 1; column <= static_cast<int>(c.expected.size()); ++column) row += pane.at(column, 1).text;
    EXPECT_EQ(row, c.expected) << c.name;
  }
}

TEST_F(TerminalCommands, AChildRunsOnTheTerminalInItsNormalModes) {
  write_file("s", "DOS(stty -a > child; printf \"\\033[10;20Hchild\")\rWR(!)\r");
  start(k() + " I s; " + shell_quote(KORVEL_SCREEN_BINARY) + " info > info");
  ASSERT_TRUE(appears("done"));
  const std::string modes = read_file("child");
  EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
  EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;
  // The cursor is taken from the terminal after the child moved it: the text at
  // the cursor follows the child's.
  EXPECT_NE(read_file("info").find("cursor 1 11\n"), std::string::npos) << read_file("info");
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(20, 10).text + pane.at(24, 10).text + pane.at(25, 10).text, "cd!");
}

TEST_F(TerminalCommands, TheAlarmRingsTheBellOnce) {
  const std::string bells = directory() + "/bells";
  start("sleep 0.3; " + k() + " SO");
  tmux_.tmux("set-option -g bell-action any");
  tmux_.tmux("set-hook -g alert-bell " + shell_quote("run-shell " + shell_quote("echo bell >> " + shell_quote(bells))));
  ASSERT_TRUE(appears("done"));
  ASSERT_TRUE(appears("bells")) << "the bell did not ring";
  // Time for a second bell, which would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(read_file("bells"), "bell\n");
}

}  // namespace
}  // namespace korvel::testing
