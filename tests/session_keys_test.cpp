// Keys, pastes and the mouse through a session in a tmux pane: the outer pane's
// keys arrive encoded for the modes the program inside set, as xterm would send
// them, the outer pane is asked for the modes the inside asked for, and a smaller
// pane follows the cursor.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/required_tools.h"
#include "support/session_pane.h"

namespace korvel::testing {
namespace {

using SessionKeys = SessionPane;

// Sets the inside's modes with `modes`, then reads `count` bytes raw and writes
// them in hexadecimal to `file`; "READY" says it reads.
constexpr const char* kRawReader =
    "printf \"$1\"; stty raw -echo; printf READY; head -c \"$2\" | od -An -tx1 | tr -d ' \\n' > \"$3.part\"; "
    "mv \"$3.part\" \"$3\"; stty sane; printf '\\033[?1l\\033>\\033[?2004l\\033[?1000l\\033[?1006l'; clear\n";

TEST_F(SessionKeys, KeysComeAsTheInsideModesAskForThem) {
  write_file("raw.sh", kRawReader);
  start();
  const struct {
    const char* modes;
    const char* key;  // as tmux names it
    int count;
    const char* bytes;
  } cases[] = {
      {"\\033[?1h", "Up", 3, "1b4f41"},            // application cursor keys
      {"\\033[?1l", "Up", 3, "1b5b41"},            // normal cursor keys
      {"\\033[?1h", "C-Up", 6, "1b5b313b3541"},    // with a modifier: CSI form
      {"\\033=", "KPEnter", 3, "1b4f4d"},          // application keypad
      {"\\033>", "KP5", 1, "35"},                  // numeric keypad
      {"", "F5", 5, "1b5b31357e"},
      {"", "BTab", 3, "1b5b5a"},
      {"", "M-x", 2, "1b78"},
      {"", "C-c", 1, "03"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = "key" + std::to_string(++n);
    run_inside("clear");
    type(std::string("sh raw.sh '") + c.modes + "' " + std::to_string(c.count) + " " + file);
    ASSERT_TRUE(display_shows("READY")) << c.key;
    tmux_.send_keys({c.key});
    EXPECT_EQ(wait_for_file(file), c.bytes) << c.key << " after " << c.modes;
  }
}

TEST_F(SessionKeys, ABracketedPasteReachesARawReaderBetweenItsBrackets) {
  write_file("raw.sh", kRawReader);
  start();
  tmux_.tmux("set-buffer -- " + shell_quote("one\ntwo"));
  // tmux brackets a paste only for a pane that asked for it, and sends a newline
  // as CR: "ESC [ 200 ~ one CR two ESC [ 201 ~", and without the mode the text alone.
  const struct {
    const char* modes;
    int count;
    const char* bytes;
  } cases[] = {
      {"\\033[?2004h", 19, "1b5b3230307e6f6e650d74776f1b5b3230317e"},
      {"", 7, "6f6e650d74776f"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = "pasted" + std::to_string(++n);
    run_inside("clear");
    type(std::string("sh raw.sh '") + c.modes + "' " + std::to_string(c.count) + " " + file);
    ASSERT_TRUE(display_shows("READY"));
    tmux_.tmux("paste-buffer -p");
    EXPECT_EQ(wait_for_file(file), c.bytes) << c.modes;
  }
}

TEST_F(SessionKeys, AClickReachesTheProgramAtItsCellInItsProtocol) {
  write_file("raw.sh", kRawReader);
  start();
  // X10 encoding: the inside did not ask for SGR, the outer pane is asked for it.
  type("sh raw.sh '\\033[?1000h' 12 clicked");
  ASSERT_TRUE(display_shows("READY"));
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag} #{mouse_sgr_flag}", "1 1"));
  // A press of the first button on column 10, row 5, as the pane reports it, and
  // its release in the X10 encoding, as a terminal without SGR reports sends it.
  tmux_.send_keys({"\x1b[<0;10;5M", "\x1b[M#*%"}, true);
  EXPECT_EQ(wait_for_file("clicked"), "1b5b4d202a251b5b4d232a25");
  run_inside("true");
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag}", "0"));
  // A session stopped or ended while the inside has the mouse asks the pane for it
  // no more; continued, it asks again.
  run_inside("printf '\\033[?1002h'; echo ${KORVEL_SESSION%%:*} > session.pid");
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag}", "1"));
  const pid_t session = std::stoi(wait_for_file("session.pid"));
  kill(session, SIGTSTP);
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag} #{keypad_flag}", "0 0"));
  kill(session, SIGCONT);
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag} #{keypad_flag}", "1 1"));
  type("exit");
  ASSERT_EQ(wait_for_file("status"), "0\n");
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag}", "0 0 0"));
}

// ncurses asks for the mouse with both numbers in one sequence; a mode changed
// alone, with nothing drawn, reaches the pane too; and a click while the inside
// asked for no mouse reaches nothing, nor does a malformed report, nor any byte
// of a report in the X10 encoding.
TEST_F(SessionKeys, TheMouseIsAskedForAtOnceAndOnlyThen) {
  write_file("raw.sh", kRawReader);
  start();
  type("sh raw.sh '\\033[?1006;1000h' 10 clicked");
  ASSERT_TRUE(display_shows("READY"));
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag} #{mouse_sgr_flag}", "1 1"));
  tmux_.send_keys({"\x1b[<0;10;5M"}, true);
  EXPECT_EQ(wait_for_file("clicked"), "1b5b3c303b31303b354d");
  run_inside("true");
  ASSERT_TRUE(pane_format_becomes("#{mouse_any_flag}", "0"));
  // The typed line is shown before the mode comes, alone.
  type("sleep 1; printf '\\033[?1002h'; printf X > moded; sleep 60");
  wait_for_file("moded");
  EXPECT_TRUE(pane_format_becomes("#{mouse_any_flag} #{mouse_button_flag}", "1 1"));
  tmux_.send_keys({"C-c"});
  run_inside("printf '\\033[?1002l'");
  ASSERT_TRUE(pane_format_becomes("#{mouse_any_flag}", "0"));
  type("sh raw.sh '' 1 typed");
  ASSERT_TRUE(display_shows("READY"));
  tmux_.send_keys({"\x1b[<0;10;5M", "\x1b[<-1;5;5M", "\x1b[M !!", "\x1b[M#!!", "z"}, true);
  EXPECT_EQ(wait_for_file("typed"), "7a");
}

// The inside's cursor report comes back as xterm gives it: in origin mode counted
// from the scrolling region's top.
TEST_F(SessionKeys, ACursorReportInOriginModeCountsFromTheMargins) {
  write_file("report.sh",
             "stty raw -echo; printf '\\033[5;10r\\033[?6h\\033[3;1H\\033[6n'; head -c 6 | od -An -tx1 | "
             "tr -d ' \\n' > report.part; mv report.part report; stty sane; printf '\\033[?6l\\033[r'\n");
  start();
  type("sh report.sh");
  EXPECT_EQ(wait_for_file("report"), "1b5b333b3152");
}

TEST_F(SessionKeys, DialogsMenuTakesDownAndEnter) {
  KORVEL_SKIP_WITHOUT("dialog");
  start();
  type("dialog --menu Choose 15 50 4 a Apple b Banana c Cherry 2> choice; echo $? > status.dialog");
  // The menu's button, which the typed line does not show: dialog has set the
  // keys' modes and draws the menu before it reads.
  ASSERT_TRUE(display_shows("Cancel"));
  tmux_.send_keys({"Down"});
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(wait_for_file("status.dialog"), "0\n");
  EXPECT_EQ(read_file("choice"), "b");
}

TEST_F(SessionKeys, ASmallPaneFollowsTheCursor) {
  start("", 60, 20);
  // The prompt on the screen's row 24, and what is typed after it.
  type("clear; for i in $(seq 23); do echo; done");
  tmux_.send_keys({"typed-at-the-bottom"}, true);
  EXPECT_TRUE(pane_shows("$ typed-at-the-bottom"));
  const CapturedPane pane = tmux_.capture();
  std::string notice;
  for (int column = 1; column <= 60; ++column) notice += pane.at(column, 20).text;
  EXPECT_EQ(notice.substr(0, notice.find_last_not_of(' ') + 1), "smaller than 80x25: the part around the cursor is shown");
  // A narrower pane: everything again, with the notice that fits.
  tmux_.tmux("resize-window -x 40 -y 12");
  EXPECT_TRUE(pane_shows("smaller than 80x25\n"));
  EXPECT_TRUE(pane_shows("$ typed-at-the-bottom"));
}

}  // namespace
}  // namespace korvel::testing
