// korvel calls inside a session, in a tmux pane: many at once each get their own
// answer and write their cells, keys typed meanwhile stay for the program that
// reads next, a call whose display the session cannot write for the moment waits
// for it, a program imitating a call cannot hold the screen back, and a question
// ended while another process holds the display leaves the cursor as it found it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "support/session_pane.h"

namespace korvel::testing {
namespace {

using SessionCalls = SessionPane;

TEST_F(SessionCalls, ConcurrentCallsAllWriteTheirCells) {
  start();
  run_inside("clear; (for r in $(seq 3 12); do for k in $(seq 16); do korvel \"WRC($k,$r,0,7)X\" & done; wait; done); korvel 'XY(1,20)'");
  const DisplayState state = display();
  int written = 0;
  for (int row = 3; row <= 12; ++row) {
    for (int column = 1; column <= 16; ++column) {
      EXPECT_EQ(char_at(state, column, row), 'X') << column << "," << row;
      written += char_at(state, column, row) == 'X' ? 1 : 0;
    }
  }
  EXPECT_EQ(written, 160);
  EXPECT_EQ(state.pending_key_count, 0);
}

TEST_F(SessionCalls, KeysTypedDuringCallsReachTheNextRead) {
  start();
  type("clear; for i in $(seq 1500); do korvel \"WRC(1,5,0,7) $i\"; done; read -t 20 x; echo \"got-$x\"");
  // Typed once the calls are under way.
  ASSERT_TRUE(wait_until([&] { return !trimmed_row(5).empty(); }, kWaitBound, std::chrono::milliseconds(10)));
  type("typed-ahead");
  EXPECT_NE(trimmed_row(5), " 1500") << "the calls had ended before the keys were typed";
  // The calls go on after the keys: under the sanitizers on a loaded machine 1500
  // of them take well over a minute.
  EXPECT_TRUE(display_shows("got-typed-ahead", std::chrono::minutes(4)));
  run_inside("korvel 'WRC(1,7,0,7)after'");
  EXPECT_EQ(display().pending_key_count, 0);
}

TEST_F(SessionCalls, ACallWaitsWhileTheSessionCannotWriteTheDisplay) {
  start();
  run_inside("clear; korvel 'WRC(1,10,07,14)' before-the-clear");
  // The clear comes once another process holds the display's lock, so that the
  // session's write of it meets the lock held: the call is answered once the
  // write went through, after the lock is let go, and what it wrote is kept.
  type("flock \"$KORVEL_SCREEN\" sh -c ': > held; exec sleep 3' & until [ -e held ]; do sleep 0.05; done; "
       "clear; korvel 'WRC(1,10,01,14)' hi; echo rc=$?");
  run_inside("wait");
  EXPECT_TRUE(display_shows("rc=0"));
  // The call's text leaves the cursor behind it, where the shell's notice of the
  // ended job follows.
  EXPECT_EQ(trimmed_row(10).substr(0, 3), " hi") << trimmed_row(10);
  EXPECT_TRUE(wait_until([&] { return pane_row(10).starts_with(" hi"); }, kWaitBound)) << pane_row(10);
}

// Typed inside: a live process that claims a slot on the session's answer board
// (its first) and holds the display's lock for `seconds` (job %1), and a barrier
// mark in its name.
std::string forged_hold(const std::string& seconds) {
  return "board=/proc/${KORVEL_SESSION%%:*}/fd/${KORVEL_SESSION##*:}; token=${KORVEL_SESSION#*:*:*:}; "
         "token=${token%%:*}; "
         "flock \"$KORVEL_SCREEN\" sleep " + seconds + " & pid=$!; sleep 0.3; "
         "printf \"$(printf '\\\\%03o' $((pid & 255)) $((pid >> 8 & 255)) $((pid >> 16 & 255)) $((pid >> 24)))\" | "
         "dd of=\"$board\" bs=1 seek=64 conv=notrunc status=none; "
         "printf '\\033Pkorvel;barrier;%s;0;7;%s\\033\\\\' $pid $token; ";
}

TEST_F(SessionCalls, AForgedBarrierLetsOutputThroughWithinASecond) {
  start();
  // The session holds the output back for at most a second. A mark for a slot its
  // writer does not hold is no hold at all.
  const std::string forge = forged_hold("30");
  type("clear; " + forge + "echo after-forged-''hold");
  const auto typed = std::chrono::steady_clock::now();
  ASSERT_TRUE(pane_shows("after-forged-hold"));
  EXPECT_LT(std::chrono::steady_clock::now() - typed, std::chrono::seconds(3));
  type("kill %1; printf '\\033Pkorvel;barrier;1;5;9;%s\\033\\\\' $token; echo after-stray-''mark");
  EXPECT_TRUE(pane_shows("after-stray-mark"));
  // The marks show nothing (only the typed lines name them, with their "%s").
  const std::string pane = tmux_.tmux("capture-pane -p");
  for (std::size_t at = pane.find("barrier;"); at != std::string::npos; at = pane.find("barrier;", at + 1)) {
    EXPECT_NE(pane.find("%s", at), std::string::npos) << pane;
    EXPECT_LT(pane.find("%s", at), pane.find('\n', at)) << pane;
  }
}

TEST_F(SessionCalls, OutputLetThroughAHoldStaysWhenTheDisplayIsTakenBack) {
  start();
  // The output let through after a second stays on the display and the pane once
  // the lock is free and the display is taken back from the file.
  type("clear; " + forged_hold("2") + "echo after-forged-''hold");
  ASSERT_TRUE(pane_shows("after-forged-hold"));
  run_inside("wait");
  EXPECT_TRUE(display_shows("after-forged-hold"));
  EXPECT_TRUE(pane_shows("after-forged-hold"));
}

// A menu inside hides the cursor and lets go of the display while it waits for a
// key; TERM comes while another process holds the display past the call's wait
// for it. The call ends without its write-back, but what it writes on its way out
// shows the cursor again: the session takes that into the display and writes it
// once the holder lets go, and the pane shows the cursor.
TEST_F(SessionCalls, AQuestionEndedWhileTheDisplayIsHeldLeavesTheCursorShown) {
  start();
  const std::string d = shell_quote(directory());
  type("clear; sh -c 'echo $$ > " + d + "/pid; exec korvel-read menu 5 5 1 15 7 0 one two 2> " + d +
       "/err'; echo rc=$?");
  const std::string pid_text = wait_for_file("pid");
  ASSERT_FALSE(pid_text.empty());
  const pid_t pid = std::stoi(pid_text);
  ASSERT_TRUE(wait_until([&] { return korvel_screen({"info"}).out.find("cursor-visible no") != std::string::npos; },
                         kWaitBound));
  const int lock = open(display_path().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  kill(pid, SIGTERM);
  const bool ended = wait_until([&] { return kill(pid, 0) != 0; }, kWaitBound);
  close(lock);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(display_shows("rc=143"));
  EXPECT_NE(wait_for_file("err").find("ending without writing back the display file"), std::string::npos);
  EXPECT_TRUE(wait_until([&] { return korvel_screen({"info"}).out.find("cursor-visible yes") != std::string::npos; },
                         kWaitBound));
  EXPECT_TRUE(pane_format_becomes("#{cursor_flag}", "1"));
}

}  // namespace
}  // namespace korvel::testing
