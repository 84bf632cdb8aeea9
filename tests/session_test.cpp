// korvel-session in a tmux pane, the way a batch-file author uses it: a shell runs
// inside, commands are typed into the outer pane, and both the pane and the
// session's display (through KORVEL_SCREEN) are read back. Shadows over a listing,
// saved and restored screens, text continuing after korvel's, colours, scrolls,
// key waits, children, signals, the outer terminal's modes, and calls inside that
// never ask the outer terminal for its cursor.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/required_tools.h"
#include "support/session_pane.h"
#include "support/tmux.h"
#include "system/process_gone.h"

namespace korvel::testing {
namespace {

using Session = SessionPane;

TEST_F(Session, AShadowDarkensTheListingUnderIt) {
  start();
  run_inside("clear; for i in 1 2 3 4 5 6; do echo line$i-abcdefghijklmnopqrstuvwxyz; done; "
             "korvel 'WS(3,2,12,4,07,04,00,08,2)'");
  const DisplayState state = display();
  const CapturedPane pane = tmux_.capture();
  int shadowed = 0;
  for (int row = 1; row <= 6; ++row) {
    const std::string listed = "line" + std::to_string(row) + "-abcdefghijklmnopqrstuvwxyz";
    for (int column = 1; column <= static_cast<int>(listed.size()); ++column) {
      if (attribute_at(state, column, row) != 0x08) continue;
      ++shadowed;
      // The shadow keeps the listing's character, in dark grey on black, on the
      // display and on the outer terminal.
      EXPECT_EQ(char_at(state, column, row), listed[column - 1]) << column << "," << row;
      EXPECT_EQ(pane.at(column, row).text, std::string(1, listed[column - 1])) << column << "," << row;
      EXPECT_EQ(pane.at(column, row).foreground, 8) << column << "," << row;
    }
  }
  EXPECT_GE(shadowed, 10);
}

TEST_F(Session, ScreensSavedAndRestoredHoldEverything) {
  start();
  run_inside("clear; echo first-listing; korvel SC1; clear; echo second-listing; korvel RC1");
  EXPECT_EQ(trimmed_row(1), "first-listing");
  EXPECT_EQ(korvel_screen({"dump"}).out.find("second-listing"), std::string::npos);
  EXPECT_TRUE(pane_shows("first-listing"));
  // The companion inside sees what was written just before it, and its changes
  // are the session's.
  run_inside("echo just-written; korvel-screen dump > inside.txt; korvel-screen reset; echo after-reset");
  EXPECT_NE(read_file("inside.txt").find("just-written"), std::string::npos);
  EXPECT_EQ(korvel_screen({"dump"}).out.find("first-listing"), std::string::npos);
}

TEST_F(Session, OutputContinuesWhereKorvelLeftTheCursor) {
  start();
  // WR ends its line, as on the PC; what follows starts on the next.
  run_inside("clear; printf abc; korvel 'WR(def)'; printf ghi");
  EXPECT_EQ(trimmed_row(1), "abcdef");
  EXPECT_EQ(trimmed_row(2).substr(0, 3), "ghi");
  // A scroll after a drawing moves the drawing up with everything else.
  run_inside("clear; korvel 'XY(1,23)'; korvel 'WR(DRAWN)'; seq 1 5");
  int drawn = 0;
  for (int row = 1; row <= 25; ++row) {
    if (trimmed_row(row) == "DRAWN") drawn = row;
  }
  ASSERT_GT(drawn, 0);
  EXPECT_LT(drawn, 23);
  EXPECT_EQ(trimmed_row(drawn + 1), "1");
  EXPECT_EQ(trimmed_row(drawn + 5), "5");
}

TEST_F(Session, ColoursLandAsPcColours) {
  start();
  run_inside("clear; printf '\\033[31mA\\033[1;32mB\\033[0;38;5;21mC\\033[38;2;255;255;0mD\\033[7mE"
             "\\033[0;5mF\\033[0;44;97mG\\033[0m\\n'");
  const DisplayState state = display();
  const struct {
    int column;
    char character;
    std::uint8_t attribute;
  } cases[] = {
      {1, 'A', 0x04},  // red
      {2, 'B', 0x0a},  // bold green: light green
      {3, 'C', 0x01},  // 256-colour blue: the nearest VGA colour
      {4, 'D', 0x0e},  // 24-bit yellow
      {5, 'E', 0x60},  // reversed: black on brown
      {6, 'F', 0x87},  // blinking light grey
      {7, 'G', 0x1f},  // bright white on blue
  };
  for (const auto& c : cases) {
    EXPECT_EQ(char_at(state, c.column, 1), c.character) << c.character;
    EXPECT_EQ(attribute_at(state, c.column, 1), c.attribute) << c.character;
  }
  // Characters come back as CP437.
  run_inside("clear; printf '\\342\\224\\200\\303\\251\\n'");
  EXPECT_EQ(char_at(display(), 1, 1), 196);
  EXPECT_EQ(char_at(display(), 2, 1), 130);
}

TEST_F(Session, KeysChildrenAndTheCursorOfCallsInside) {
  write_file("CHILD.EXE", "#!/bin/sh\necho child-wrote \"$@\"\n");
  chmod((directory() + "/CHILD.EXE").c_str(), 0755);
  write_file("dos.sh", "korvel 'WR(from-dos)'\n");
  start();
  type("clear; korvel 'WFK(q)'; echo key-take''n");
  ASSERT_TRUE(display_shows("To Continue"));
  tmux_.send_keys({"q"});
  EXPECT_TRUE(display_shows("key-taken"));
  run_inside("clear; korvel 'CEX(CHILD) one'; korvel 'DOS(sh dos.sh)'");
  EXPECT_EQ(trimmed_row(1), "child-wrote one");
  EXPECT_NE(korvel_screen({"dump"}).out.find("from-dos"), std::string::npos);
  run_inside("clear; korvel COFF");
  EXPECT_NE(korvel_screen({"info"}).out.find("cursor-visible no"), std::string::npos);
  run_inside("korvel CON");
  EXPECT_NE(korvel_screen({"info"}).out.find("cursor-visible yes"), std::string::npos);
}

TEST_F(Session, FloodsAndBreakChecking) {
  start();
  // A flood never keeps the keys from the inside: Ctrl-C stops it.
  type("yes flooding-output");
  ASSERT_TRUE(display_shows("flooding-output"));
  tmux_.send_keys({"C-c"});
  run_inside("clear");
  // Calls inside during a flood from another program, one of them holding the
  // display for a long script: their marks come behind the flood, and each call
  // still ends.
  std::string script;
  for (int i = 0; i < 300000; ++i) script += "XY(1,1)\n";
  write_file("long.krv", script);
  run_inside("yes background-flood | head -c 10000000 & korvel I long.krv; for i in 1 2 3 4 5 6 7 8; do "
             "korvel 'WAI(0)'; korvel 'XY(1,1)'; done; wait; clear");
  // DC and EC switch the interrupt keys of the inside terminal.
  run_inside("korvel DC; stty -a > dc.modes; korvel EC; stty -a > ec.modes");
  EXPECT_NE(read_file("dc.modes").find("-isig"), std::string::npos);
  EXPECT_EQ(read_file("ec.modes").find("-isig"), std::string::npos);
}

TEST_F(Session, AFullScreenProgramHasTheScreenAndGivesItBack) {
  KORVEL_SKIP_WITHOUT("less");
  start();
  run_inside("clear; echo before-less; seq 1 100 > numbers");
  type("less numbers");
  ASSERT_TRUE(row_becomes(24, "24"));
  EXPECT_EQ(trimmed_row(1), "1");
  tmux_.send_keys({"q"});
  ASSERT_TRUE(display_shows("before-less"));
}

TEST_F(Session, BellsPassThrough) {
  start();
  const std::string bells = directory() + "/bells";
  tmux_.tmux("set-option -g bell-action any");
  tmux_.tmux("set-hook -g alert-bell " + shell_quote("run-shell " + shell_quote("echo bell >> " + shell_quote(bells))));
  // One from a program inside, one from korvel's alarm.
  run_inside("printf '\\a'; sleep 0.3; korvel SO");
  wait_until([&] { return read_file("bells") == "bell\nbell\n"; }, kWaitBound);
  EXPECT_EQ(read_file("bells"), "bell\nbell\n");
}

// korvel-read inside: it draws through the barrier into the session's display,
// which the session paints on the outer pane, and its answer reaches the script.
TEST_F(Session, AMenuAnswersInside) {
  start();
  type("clear; korvel 'CL(1)'; choice=$(korvel-read menu 30 10 01 15 03 00 Backup Restore Quit); "
       "echo \"chose-$choice-$?\"");
  const auto bar_on = [this](int row) {
    return wait_until([&] { return attribute_at(display(), 30, row) == 0x30; }, kWaitBound);
  };
  ASSERT_TRUE(bar_on(10));
  tmux_.send_keys({"Down"});
  ASSERT_TRUE(bar_on(11));
  EXPECT_EQ(attribute_at(display(), 30, 10), 0x1F);
  EXPECT_TRUE(wait_until([&] { return tmux_.capture().at(30, 11).background == 6; }, kWaitBound))
      << "the bar on the outer pane, in cyan";
  tmux_.send_keys({"Enter"});
  EXPECT_TRUE(display_shows("chose-Restore-0"));
}

// A field inside asks the session for bracketed pastes as any program would: the
// session asks the outer pane and passes a paste in between its brackets, so the
// field takes it as text, and what follows its line end reaches nothing.
TEST_F(Session, APasteIntoAFieldInsideIsText) {
  start();
  type("clear; answer=$(korvel-read line 10 5 12 1 15); echo \"got-$answer-$?\"");
  // The field's blue on the outer pane: the session has followed the mode by then.
  ASSERT_TRUE(wait_until([&] { return tmux_.capture().at(10, 5).background == 4; }, kWaitBound));
  tmux_.tmux("set-buffer -- " + shell_quote("\xc3\xa9t\xc3\xa9\tb\ntouch ran\n"));
  tmux_.tmux("paste-buffer -p");
  tmux_.send_keys({"x"}, true);
  tmux_.send_keys({"Enter"});
  EXPECT_TRUE(display_shows("got-\xc3\xa9t\xc3\xa9 bx-0"));
  run_inside("true");
  struct stat ran;
  EXPECT_NE(stat((directory() + "/ran").c_str(), &ran), 0) << "the paste's second line ran";
}

// A menu inside asks the session for the mouse as any program would: the session
// asks the outer pane, and passes a click on an item in to it.
TEST_F(Session, AClickAnswersAMenuInside) {
  start();
  type("clear; korvel 'CL(1)'; choice=$(korvel-read menu 30 10 01 15 03 00 Backup Restore Quit); "
       "echo \"chose-$choice-$?\"");
  const auto outer_mouse = [this](const std::string& flags) {
    return pane_format_becomes("#{mouse_standard_flag}#{mouse_sgr_flag}", flags);
  };
  ASSERT_TRUE(outer_mouse("11"));
  // Two clicks on Quit: the first moves the bar there, the second answers.
  const std::string click = " 1b 5b 3c 30 3b 33 32 3b 31 32 4d 1b 5b 3c 30 3b 33 32 3b 31 32 6d";
  tmux_.tmux("send-keys -H" + click + click);
  EXPECT_TRUE(display_shows("chose-Quit-0"));
  EXPECT_TRUE(outer_mouse("00"));
}

// A question ended by a signal passes the session's barrier once more to write the
// display back, and waits for the answer although the signal is pending: here the
// session is stopped as the signal comes, so the answer comes late. The call
// neither paints the session's terminal (a cursor shown there would clear the
// hidden shape's bit) nor loses the cursor it puts back.
TEST_F(Session, AQuestionEndedBySignalWaitsForTheBarrierAndPutsTheCursorBack) {
  start();
  run_inside("clear; echo ${KORVEL_SESSION%%:*} > session.pid");
  const pid_t session = std::stoi(wait_for_file("session.pid"));
  const DisplayState before = display();
  ASSERT_TRUE(before.cursor_visible());
  type("sh -c 'echo $$ > asking.pid; exec korvel-read menu 30 10 01 15 03 00 Backup Restore Quit'");
  const pid_t asking = std::stoi(wait_for_file("asking.pid"));
  ASSERT_TRUE(wait_until([&] { return !display().cursor_visible(); }, kWaitBound)) << "the menu hides the cursor";
  kill(session, SIGSTOP);
  kill(asking, SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(session, SIGCONT);
  ASSERT_TRUE(wait_until([&] { return process_gone(asking); }, kWaitBound));
  run_inside("true");
  const DisplayState after = display();
  EXPECT_EQ(after.cursor_start, before.cursor_start);
  EXPECT_EQ(after.cursor_end, before.cursor_end);
  EXPECT_TRUE(pane_format_becomes("#{cursor_flag}", "1"));
}

TEST_F(Session, EndsWithTheCommandAndPutsTheTerminalBack) {
  start();
  run_inside("korvel-session; echo $? > nested");
  EXPECT_EQ(read_file("nested"), "1\n");
  EXPECT_TRUE(display_shows("already inside a session"));
  type("exit 7");
  EXPECT_EQ(wait_for_file("status"), "7\n");
  EXPECT_EQ(wait_for_file("stty.after"), read_file("stty.before"));
}

TEST_F(Session, EndSignalsHangTheInsideUpAndPutTheTerminalBack) {
  for (int number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    for (const char* name : {"status", "stty.after", "session.pid"}) std::remove((directory() + "/" + name).c_str());
    start();
    run_inside("echo ${KORVEL_SESSION%%:*} > session.pid");
    const pid_t session = std::stoi(wait_for_file("session.pid"));
    kill(session, number);
    // The shell inside ends by the hangup.
    EXPECT_EQ(wait_for_file("status"), std::to_string(128 + SIGHUP) + "\n");
    EXPECT_EQ(wait_for_file("stty.after"), read_file("stty.before"));
  }
}

// What something outside the session wrote over the outer terminal stays until
// `korvel-screen show` inside has the session paint the whole terminal again; a
// repaint mark without the session's token is only text.
TEST_F(Session, ShowInsideRepaintsTheOuterTerminal) {
  start();
  run_inside("clear; korvel 'WRC(1,3,1,15)' KEPT");
  ASSERT_TRUE(pane_shows("KEPT"));
  {
    std::ofstream outer(tmux_.pane_tty());
    outer << "\x1b[3;1HSCRIBBLE" << std::flush;
  }
  ASSERT_TRUE(pane_shows("SCRIBBLE"));
  run_inside("printf '\\033Pkorvel;repaint;1;0123456789abcdef\\033\\\\'");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(pane_shows("SCRIBBLE")) << "a forged repaint paints nothing";
  run_inside("korvel-screen show; echo $? > shown");
  EXPECT_EQ(wait_for_file("shown"), "0\n");
  EXPECT_TRUE(pane_shows("KEPT"));
  EXPECT_EQ(tmux_.tmux("capture-pane -p").find("SCRIBBLE"), std::string::npos) << "painted in one write";
}

// Every other signal whose default ends a program, those of faults included, ends
// the session by that signal, its inside hung up, and puts the outer terminal
// back as found: its stty, the keypad and mouse modes that the session had asked
// the pane for, the cursor that the inside hid shown.
TEST_F(Session, EveryFatalSignalEndsItWithTheTerminalAsFound) {
  for (const int number : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR,
                           SIGRTMIN, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(number));
    for (const char* name : {"status", "stty.after", "session.pid"}) std::remove((directory() + "/" + name).c_str());
    start("ulimit -c 0; ");
    run_inside("printf '\\033[?2004h\\033[?1002h\\033[?25l'; echo ${KORVEL_SESSION%%:*} > session.pid");
    ASSERT_TRUE(pane_format_becomes("#{keypad_flag} #{mouse_any_flag} #{cursor_flag}", "1 1 0"));
    kill(std::stoi(wait_for_file("session.pid")), number);
    const std::string status = wait_for_file("status");
    EXPECT_TRUE(shell_status_of_signal(status, number)) << status;
    EXPECT_EQ(wait_for_file("stty.after"), read_file("stty.before"));
    EXPECT_TRUE(pane_format_becomes("#{keypad_flag} #{mouse_any_flag} #{cursor_flag}", "0 0 1"));
  }
}

// Streams that crashed or froze the session once, and random hostile ones: the
// session lives on, shows what comes after them, ends with the command's status
// and leaves the outer terminal as it found it.
TEST_F(Session, SurvivesHostileStreams) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"17 parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mX"},
      {"colon SGR", "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3mX\x1b[m"},
      {"REP of a zero-width space", "\r\xe2\x80\x8b\x1b([5b"},
      {"REP after a single shift", "x\xc2\x8f\x1b[\x1b[b"},
      {"REP after a device control string", "x\xc2\x90\x1b[b"},
      {"REP of a combining character, the most", "\xcc\x81\x1b[65535b"},
      {"unknown status request", "\x1bP$q(\x1b\\"},
      {"numbers past any bound", "\x1b[99999999999999999999;99999999999999999999H\x1b[4294967296L"},
  };
  std::mt19937 random(15);
  const char* const fragments[] = {"\x1b[", "\x1bP", "\x1b]", "\x1b(", "\x1b", ";", ":", "9", "b", "m", "\xc2\x90",
                                   "\xc2\x8f", "\xcc\x81", "\xe2\x80\x8b", "\x9b", "\x18", "$q", "\x1b\\", "\r\n"};
  for (int stream = 1; stream <= 3; ++stream) {
    std::string bytes;
    while (bytes.size() < 4000) {
      if (random() % 3 == 0) {
        bytes.push_back(static_cast<char>(random() % 256));
      } else {
        bytes += fragments[random() % std::size(fragments)];
      }
    }
    cases.emplace_back("random hostile stream " + std::to_string(stream), bytes);
  }
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    for (const char* file : {"status", "stty.after"}) std::remove((directory() + "/" + file).c_str());
    write_file("hostile.bin", bytes);
    // What follows the stream ends every sequence it may have left open.
    start("", 80, 25, "korvel-session sh -c 'cat hostile.bin; printf \"\\030\\033\\\\\\033c\\033[mALIVE \\$ \"; exit 3'");
    EXPECT_TRUE(pane_shows("ALIVE"));
    EXPECT_EQ(wait_for_file("status"), "3\n");
    EXPECT_EQ(wait_for_file("stty.after"), read_file("stty.before"));
  }
}

// A program that floods status queries without reading its terminal, and reads
// it only afterwards: what waits for it there (the session's answers, which it
// would otherwise keep without end) stays within a bound.
TEST_F(Session, UnreadAnswersAreBounded) {
  write_file("flood.sh",
             "printf 'flooding $ '\n"
             "stty raw -echo\n"
             "yes \"$(printf '\\033[5n')\" | head -c 4000000\n"
             "stty sane -echo -icanon min 0 time 10\n"
             "cat > answers\n"
             "wc -c < answers > count\n"
             "printf 'read $ '\n"
             "exec sleep 60\n");
  start("", 80, 25, "korvel-session sh flood.sh");
  std::string count;
  for (int waits = 0; waits < 8 && (count = read_file("count")).empty(); ++waits) wait_for_file("count");
  ASSERT_FALSE(count.empty());
  // Answers did reach it; all of them would be 3.2 MB.
  EXPECT_GT(std::stol(count), 0);
  EXPECT_LT(std::stol(count), 1024 * 1024);
}

// Processor time the process has used, in clock ticks.
long processor_ticks(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // After the name: state (3) ... user time (14) and system time (15).
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stol(field);
  }
  return ticks;
}

// A release while another process holds the display's lock: the session takes
// the display back once the lock is free, and waits for that without spinning.
TEST_F(Session, ADisplayLockedElsewhereIsWaitedForIdly) {
  start();
  // The display is read back only once the lock is free again.
  type("token=${KORVEL_SESSION#*:*:*:}; token=${token%%:*}; flock \"$KORVEL_SCREEN\" sleep 4 & sleep 0.3; "
       "printf '\\033Pkorvel;release;%s;%s\\033\\\\' $$ $token; echo ${KORVEL_SESSION%%:*} > session.pid");
  const std::string pid = wait_for_file("session.pid");
  ASSERT_FALSE(pid.empty());
  const std::string session = pid.substr(0, pid.size() - 1);
  const long before = processor_ticks(session);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long used = processor_ticks(session) - before;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // A spinning session would use the whole second.
  EXPECT_LT(used * 1000 / sysconf(_SC_CLK_TCK), elapsed.count() / 4);
  type("wait; echo after-the-''lock");
  EXPECT_TRUE(display_shows("after-the-lock"));
}

TEST_F(Session, CallsInsideNeverAskTheOuterTerminal) {
  // script(1) records every byte the session writes on the outer terminal; the
  // shell it runs the session with forgets the prompt.
  start("", 80, 26, "script -qfc \"env 'PS1=$ ' korvel-session bash --norc --noprofile\" outer.log");
  write_file("CHILD.EXE", "#!/bin/sh\necho child-wrote\n");
  chmod((directory() + "/CHILD.EXE").c_str(), 0755);
  run_inside("clear; korvel 'XY(5,5)'; korvel 'WR(drawn)'; korvel 'CEX(CHILD)'; korvel 'WAI(0)'");
  type("exit");
  ASSERT_EQ(wait_for_file("status"), "0\n");
  const std::string log = wait_for_file("outer.log");
  EXPECT_NE(log.find("drawn"), std::string::npos);
  EXPECT_EQ(log.find("\x1b[6n"), std::string::npos);
  EXPECT_EQ(log.find("korvel;"), std::string::npos);
}

TEST_F(Session, ThePrivateDisplayIsRemovedAtTheEnd) {
  ASSERT_EQ(mkdir((directory() + "/run").c_str(), 0700), 0);
  start("unset KORVEL_SCREEN; export XDG_RUNTIME_DIR=" + shell_quote(directory() + "/run") + "; ");
  type("echo $KORVEL_SCREEN > path; stat -c %a $KORVEL_SCREEN > mode");
  const std::string path = wait_for_file("path");
  ASSERT_EQ(path.rfind(directory() + "/run/korvel/", 0), 0u) << path;
  EXPECT_EQ(wait_for_file("mode"), "600\n");
  type("exit");
  ASSERT_EQ(wait_for_file("status"), "0\n");
  struct stat info {};
  EXPECT_NE(stat(path.substr(0, path.size() - 1).c_str(), &info), 0);
}

TEST_F(Session, ASmallTerminalIsClippedWithANotice) {
  start("", 60, 20);
  run_inside("clear; echo visible-text");
  EXPECT_TRUE(pane_shows("visible-text"));
  EXPECT_TRUE(pane_shows("smaller than 80x25"));
}

TEST_F(Session, AStaleVariableMakesAnOrdinaryCall) {
  // No session behind the variable, then one that names this very terminal, a
  // live process and the display but has no session to answer: each call paints
  // on the pane itself, the second after the bound, and the mark shows nothing.
  // A session still running its command (a flood before the barrier) is waited
  // for longer; this live process runs none.
  const std::string k = shell_quote(KORVEL_BINARY);
  const std::string command =
      "export KORVEL_SCREEN=" + shell_quote(display_path()) + " LC_ALL=C.UTF-8 TERM=screen; cd " +
      shell_quote(directory()) + "; " + k + " 'CL(0)'; KORVEL_SESSION=1:1:1:ab " + k + " 'WRC(1,2,1,15)gone'; " +
      "sleep 60 & KORVEL_SESSION=$!:$(ps -o sid= $$ | tr -d ' '):$(stat -c %i display):ab " + k +
      " 'WRC(1,3,1,15)silent'; echo > done; exec sleep 60";
  ASSERT_TRUE(tmux_.start(80, 25, command));
  EXPECT_FALSE(wait_for_file("done").empty());
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(1, 2).text + pane.at(2, 2).text + pane.at(3, 2).text + pane.at(4, 2).text, "gone");
  EXPECT_EQ(pane.at(1, 3).text + pane.at(6, 3).text, "st");
  EXPECT_EQ(tmux_.tmux("capture-pane -p").find("korvel"), std::string::npos);
}

// Any process of the user may write on the session's answer board, but none can
// cut it short: marks naming scribbled slots answer nobody, a call still finds a
// slot, and once the board no longer looks like one calls are ordinary calls. The
// session runs on and ends as it always does.
TEST_F(Session, ATamperedAnswerBoardDoesNoHarm) {
  start();
  run_inside("board=/proc/${KORVEL_SESSION%%:*}/fd/${KORVEL_SESSION##*:}; token=${KORVEL_SESSION#*:*:*:}; "
             "token=${token%%:*}; mark() { printf '\\033Pkorvel;barrier;%s;%s;1;%s\\033\\\\' $$ $1 $token; }; "
             "truncate -s 0 $board 2>/dev/null; echo $? > truncated; stat -L -c %s $board > size; mark 0; "
             "head -c 8192 /dev/urandom | dd of=$board bs=64 seek=1 conv=notrunc 2>/dev/null; mark 0; mark 1023; "
             "clear; korvel 'WRC(1,3,1,15)slot-found'; printf scribble | dd of=$board conv=notrunc 2>/dev/null; "
             "mark 5; korvel 'WRC(1,4,1,15)ordinary-call'");
  EXPECT_NE(read_file("truncated"), "0\n");
  EXPECT_EQ(read_file("size"), "8256\n");
  EXPECT_EQ(trimmed_row(3), "slot-found");
  EXPECT_EQ(trimmed_row(4).substr(0, 13), "ordinary-call");
  EXPECT_TRUE(pane_shows("ordinary-call"));
  type("exit 7");
  EXPECT_EQ(wait_for_file("status"), "7\n");
  EXPECT_EQ(wait_for_file("stty.after"), read_file("stty.before"));
}

// The display file cut short, or scribbled on inside both copies, while the
// session runs: the session's display stands, the file has it again before the
// next call reads it, and that call's changes come on top.
TEST_F(Session, ADisplayFileCutShortOrScribbledOnLosesNothing) {
  start();
  run_inside("clear; echo listing-line; truncate -s 0 \"$KORVEL_SCREEN\"; korvel 'WRC(1,10,1,15)first-call'");
  EXPECT_EQ(trimmed_row(1), "listing-line");
  EXPECT_EQ(trimmed_row(10).substr(0, 10), "first-call");
  run_inside("for at in 100 4400; do head -c 3000 /dev/urandom | dd of=\"$KORVEL_SCREEN\" bs=1 seek=$at "
             "conv=notrunc 2>/dev/null; done; korvel 'WRC(1,15,1,15)second-call'");
  EXPECT_EQ(trimmed_row(1), "listing-line");
  EXPECT_EQ(trimmed_row(10).substr(0, 10), "first-call");
  EXPECT_EQ(trimmed_row(15).substr(0, 11), "second-call");
  EXPECT_TRUE(pane_shows("listing-line"));
  type("exit 3");
  EXPECT_EQ(wait_for_file("status"), "3\n");
  EXPECT_EQ(wait_for_file("stty.after"), read_file("stty.before"));
}

// The session's private display written over with something else: it holds no
// display, and the session writes its own there again (a file named with
// KORVEL_SCREEN would be left alone instead, as a file named by mistake).
TEST_F(Session, APrivateDisplayWrittenOverIsTheSessionsAgain) {
  ASSERT_EQ(mkdir((directory() + "/run").c_str(), 0700), 0);
  start("unset KORVEL_SCREEN; export XDG_RUNTIME_DIR=" + shell_quote(directory() + "/run") + "; ");
  type("clear; echo listing-line; seq 3000 > notes; cp notes \"$KORVEL_SCREEN\"; "
       "korvel 'WRC(1,10,1,15)over-the-notes'; echo $? > status.inside; korvel-screen dump > dump");
  const std::string dump = wait_for_file("dump");
  EXPECT_EQ(read_file("status.inside"), "0\n");
  EXPECT_EQ(dump.substr(0, 12), "listing-line");
  EXPECT_NE(dump.find("over-the-notes"), std::string::npos) << dump;
  EXPECT_TRUE(pane_shows("over-the-notes"));
  type("exit");
  EXPECT_EQ(wait_for_file("status"), "0\n");
}

TEST(SessionCommandLine, UsageVersionAndNoTerminal) {
  const auto run = [](const std::string& args) {
    const std::string command = "setsid -w " + shell_quote(KORVEL_SESSION_BINARY) + " " + args + " 2>&1 < /dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return std::make_pair(WEXITSTATUS(status), out);
  };
  auto [status, out] = run("--help");
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("usage: korvel-session"), std::string::npos);
  std::tie(status, out) = run("--version");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.rfind("korvel-session ", 0), 0u);
  std::tie(status, out) = run("--bogus");
  EXPECT_EQ(status, 2);
  std::tie(status, out) = run("true");
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("no terminal"), std::string::npos);
}

}  // namespace
}  // namespace korvel::testing
