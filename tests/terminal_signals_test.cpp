// The terminal is left as it was found however a call ends: a call waiting for a
// key, for the display's lock or for the end of a script line in a tmux pane is
// ended by the signals that end programs, and `stty -a` afterwards is what it was
// before; a stop gives the terminal back while
// the program is stopped and takes it again when it continues, and gives the
// display back to the other calls meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "display_file/display_file.h"
#include "support/korvel_pane.h"
#include "system/process_status.h"

namespace korvel::testing {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pid that the key reader wrote on its "ready PID" line, or 0 once the wait's
// bound has passed.
pid_t wait_for_reader(const std::string& path) {
  pid_t reader = 0;
  wait_until(
      [&] {
        const std::string text = file_text(path);
        if (text.rfind("ready ", 0) == 0 && text.find('\n') != std::string::npos) reader = std::stoi(text.substr(6));
        return reader != 0;
      },
      kWaitBound);
  return reader;
}

// Whether `pid` is stopped, once it is or the wait's bound has passed.
bool stops(pid_t pid) {
  return wait_until(
      [pid] {
        ProcessStatus status;
        return read_process_status(pid, status) && status.state == 'T';
      },
      kWaitBound, std::chrono::milliseconds(10));
}

// Whether the child `pid` ends within the wait's bound, with its status (the exit
// code, or 128 + the signal); one that does not is killed.
bool ends(pid_t pid, int& status) {
  int raw = 0;
  const bool ended = wait_until([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, kWaitBound);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
  }
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return ended;
}

// Whether some process holds the lock of the display file at `path`.
bool display_locked(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

class TerminalSignals : public KorvelPane {
 protected:
  enum class Waiter {
    kKeyReader,    // a call waiting for a key
    kKorvelPause,  // korvel itself in WAI(5)
    kReadLine,     // korvel-read waiting in a line field
  };

  // Starts a wait in a pane, recording `stty -a` before and after it and its exit
  // status; returns the waiting program's pid once it waits in its own modes. With
  // `job_control` the shell runs it as a job of its own, which a stop stops for
  // real; the shell then waits for "resume" and brings it back to the foreground.
  // `args` are the program's words for the shell (korvel's, korvel-read's; by
  // default a pause or a line field); `before` runs first, in the test directory.
  // The pane's shell outlives a Ctrl-C, and no signal leaves a core file.
  pid_t start_waiting(Waiter waiter, bool job_control = false, const std::string& args = "",
                      const std::string& before = "") {
    const std::string d = shell_quote(directory());
    std::string command = job_control ? "set -m; " : "";
    command += "trap : INT; ulimit -c 0; " + korvel_environment() + before;
    command += "stty -a > " + d + "/before; ";
    if (waiter == Waiter::kKeyReader) {
      command += shell_quote(TERMINAL_PROBE_BINARY) + " keys " + d + "/keys; ";
    } else {
      // A shell of its own tells its pid and becomes the program, in the foreground.
      const std::string program =
          waiter == Waiter::kReadLine
              ? shell_quote(KORVEL_READ_BINARY) + " " + (args.empty() ? "line 1 1 10 7 0" : args)
              : shell_quote(KORVEL_BINARY) + " " + (args.empty() ? "'WAI(5)'" : args);
      command += "sh -c " + shell_quote("echo $$ > " + d + "/pid; exec " + program) + "; ";
    }
    if (job_control) command += "tmux -S " + shell_quote(tmux_.socket()) + " wait-for resume; fg; ";
    command += "echo $? > " + d + "/status; stty -a > " + d + "/after; " + tmux_.signal_done() + "; exec sleep 60";
    std::remove((directory() + "/keys").c_str());
    std::remove((directory() + "/pid").c_str());
    if (!tmux_.start(80, 25, command)) return 0;
    if (waiter == Waiter::kKeyReader) return wait_for_reader(directory() + "/keys");
    pid_t pid = 0;
    const auto waits_in_its_modes = [&] {
      const std::string text = file_text(directory() + "/pid");
      if (pid == 0 && text.find('\n') != std::string::npos) pid = std::stoi(text);
      return pid != 0 && has_mode(pane_modes(), "-icanon");
    };
    return wait_until(waits_in_its_modes, kWaitBound) ? pid : 0;
  }
};

TEST_F(TerminalSignals, EachEndSignalLeavesTheTerminalAsFound) {
  for (const Waiter waiter : {Waiter::kKeyReader, Waiter::kKorvelPause, Waiter::kReadLine})
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const char* what = waiter == Waiter::kKeyReader  ? "key wait"
                       : waiter == Waiter::kReadLine ? "korvel-read"
                                                     : "WAI(5)";
    SCOPED_TRACE(std::string(what) + ", signal " + std::to_string(number));
    const pid_t pid = start_waiting(waiter);
    ASSERT_GT(pid, 0);
    const std::string during = pane_modes();
    EXPECT_TRUE(has_mode(during, "-icanon") && has_mode(during, "-echo")) << "the wait runs in the program's modes";
    kill(pid, number);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + number) + "\n") << "ended by the signal";
    const std::string before = file_text(directory() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(file_text(directory() + "/after"), before);
    tmux_.stop();
  }
}

// Every other signal whose default ends a program, those of faults included,
// ends korvel-read in a line field by that signal with the terminal as found.
TEST_F(TerminalSignals, EveryFatalSignalLeavesTheTerminalAsFound) {
  for (const int number : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR,
                           SIGRTMIN, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(number));
    const pid_t pid = start_waiting(Waiter::kReadLine);
    ASSERT_GT(pid, 0);
    kill(pid, number);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_TRUE(shell_status_of_signal(file_text(directory() + "/status"), number));
    const std::string before = file_text(directory() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(file_text(directory() + "/after"), before);
    tmux_.stop();
  }
}

// Ctrl-C ends a call with the cursor as the call found it, on the terminal and
// in the display: shown again after a box hid it for its drawing or a menu for
// its bar, still hidden after COFF though a line field showed it.
TEST_F(TerminalSignals, CtrlCLeavesTheCursorAsTheCallFoundIt) {
  write_file("box.krv", "BX(05,05,40,10,01,15,1)\r\nWAI(30)\r\n");
  struct Case {
    const char* what;
    Waiter waiter;
    std::string args, before;
    bool visible;
  };
  const std::string coff = shell_quote(KORVEL_BINARY) + " COFF; ";
  const Case cases[] = {
      {"a box and a wait", Waiter::kKorvelPause, "I box.krv", "", true},
      {"a box and a wait after COFF", Waiter::kKorvelPause, "I box.krv", coff, false},
      {"a menu", Waiter::kReadLine, "menu 5 5 1 15 7 0 one two three", "", true},
      {"a line field after COFF", Waiter::kReadLine, "line 5 5 10 1 15", coff, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_display(DisplayState::fresh());
    const pid_t pid = start_waiting(c.waiter, false, c.args, c.before);
    ASSERT_GT(pid, 0);
    tmux_.send_keys({"C-c"});
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), "130\n");
    int column, row;
    bool visible = !c.visible;
    tmux_.cursor(column, row, visible);
    EXPECT_EQ(visible, c.visible) << "the last cursor sequence sent";
    EXPECT_NE(korvel_screen({"info"}).out.find(c.visible ? "cursor-visible yes" : "cursor-visible no"),
              std::string::npos);
    EXPECT_EQ(file_text(directory() + "/after"), file_text(directory() + "/before"));
    tmux_.stop();
  }
}

TEST_F(TerminalSignals, AStopGivesTheTerminalBackUntilTheProgramContinues) {
  const pid_t pid = start_waiting(Waiter::kKeyReader, true);
  ASSERT_GT(pid, 0);
  const std::string before = file_text(directory() + "/before");
  kill(pid, SIGTSTP);
  EXPECT_TRUE(stops(pid));
  EXPECT_EQ(pane_modes(), before) << "while stopped the terminal is as found";

  tmux_.tmux("wait-for -S resume");
  std::string continued;
  wait_until([&] { return has_mode(continued = pane_modes(), "-icanon"); }, kWaitBound, std::chrono::milliseconds(10));
  EXPECT_TRUE(has_mode(continued, "-icanon") && has_mode(continued, "-echo")) << "the program's modes are back";

  kill(pid, SIGTERM);
  ASSERT_TRUE(tmux_.wait_done());
  EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + SIGTERM) + "\n");
  EXPECT_EQ(file_text(directory() + "/after"), before);
}

// A menu hides the cursor for its bar, a box for its drawing: stopped, the call
// shows the cursor again for the shell, with the terminal's modes; continued, it
// hides it again at once; ended, it leaves it shown.
TEST_F(TerminalSignals, AStopShowsTheCursorThatTheCallHid) {
  write_file("box.krv", "BX(05,05,40,10,01,15,1)\r\nWAI(30)\r\n");
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "a menu" : "a box and a wait");
    set_display(DisplayState::fresh());
    const pid_t pid = menu ? start_waiting(Waiter::kReadLine, true, "menu 5 5 1 15 7 0 one two")
                           : start_waiting(Waiter::kKorvelPause, true, "I box.krv");
    ASSERT_GT(pid, 0);
    int column, row;
    bool visible = true;
    const auto cursor_hides = [&] {
      return wait_until(
          [&] {
            tmux_.cursor(column, row, visible);
            return !visible;
          },
          kWaitBound);
    };
    EXPECT_TRUE(cursor_hides()) << "the call hides the cursor";
    kill(pid, SIGTSTP);
    ASSERT_TRUE(stops(pid));
    tmux_.cursor(column, row, visible);
    EXPECT_TRUE(visible) << "while stopped the shell has its cursor";
    EXPECT_EQ(pane_modes(), file_text(directory() + "/before"));
    tmux_.tmux("wait-for -S resume");
    EXPECT_TRUE(cursor_hides()) << "continued, the call hides the cursor again";
    kill(pid, SIGTERM);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + SIGTERM) + "\n");
    tmux_.cursor(column, row, visible);
    EXPECT_TRUE(visible);
    tmux_.stop();
  }
}

// Ctrl-Z stops a call wherever it is, and first lets go of the display: reading
// a script line that never ends (the display held all along), in a pause, in a
// key wait, waiting for the next line of a script fed from a pipe, in
// korvel-read's line field. Another call meanwhile takes the display at once.
// Continued, the call paints the whole terminal from the display at once, the
// other call's line included and the shell's lines gone, and goes on from the
// display as the other call left it.
TEST_F(TerminalSignals, AStoppedCallLetsOthersHaveTheDisplayAndPaintsItWholeOnContinuing) {
  struct Case {
    const char* what;
    Waiter waiter;
    std::string args, before;
  };
  const Case cases[] = {
      {"an endless script line", Waiter::kKorvelPause, "I /dev/zero", ""},
      {"a pause", Waiter::kKorvelPause, "'WAI(30)'", ""},
      {"a key wait", Waiter::kKorvelPause, "'WFK( )'", ""},
      {"a script fed from a pipe", Waiter::kKorvelPause, "I < fifo",
       "rm -f fifo; mkfifo fifo; (printf 'WRC(1,20,1,15) piped\\r\\n'; exec sleep 30) > fifo & "},
      {"a line field", Waiter::kReadLine, "line 1 1 10 7 0", ""},
  };
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null_fd, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_display(DisplayState::fresh());
    ASSERT_EQ(korvel({"WRC(1,3,1,15) before"}).exit_status, 0);
    const pid_t pid = start_waiting(c.waiter, true, c.args, c.before);
    ASSERT_GT(pid, 0);
    if (!c.before.empty()) {
      ASSERT_TRUE(pane_shows(" piped")) << "the piped line ran";
    }
    tmux_.send_keys({"C-z"});
    ASSERT_TRUE(stops(pid));
    ASSERT_TRUE(pane_shows("Stopped"));
    EXPECT_FALSE(display_locked(display_path())) << "the stopped call let go of the display";
    int status = -1;
    EXPECT_TRUE(ends(start_korvel({"WRC(1,12,1,15) meanwhile"}, null_fd), status)) << "another call got the display";
    EXPECT_EQ(status, 0);

    tmux_.tmux("wait-for -S resume");
    std::string pane;
    EXPECT_TRUE(wait_until(
        [&] {
          pane = tmux_.tmux("capture-pane -p");
          return pane.find(" meanwhile") != std::string::npos && pane.find(" before") != std::string::npos &&
                 pane.find("Stopped") == std::string::npos;
        },
        kWaitBound))
        << "continued, the call paints the display whole at once:\n" << pane;
    kill(pid, SIGTERM);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + SIGTERM) + "\n");
    EXPECT_EQ(file_text(directory() + "/after"), file_text(directory() + "/before"));
    EXPECT_EQ(trimmed_row(12), " meanwhile") << "the call went on from the display the other call left";
    EXPECT_EQ(trimmed_row(3), " before");
    tmux_.stop();
  }
  close(null_fd);
}

// A call that waits for the display while another holds it says so once on
// standard error after two seconds, naming the holder and its state, and takes
// the display as soon as the holder lets go: a holder stopped with SIGSTOP, which
// no program can handle, and one that is running and simply holds it long.
TEST_F(TerminalSignals, AWaitForTheDisplayTellsWhoHoldsIt) {
  for (const bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "a stopped holder" : "a running holder");
    set_display(DisplayState::fresh());
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t holder = start_korvel({"I", "/dev/zero"}, null_fd);
    close(null_fd);
    ASSERT_TRUE(wait_until([&] { return display_locked(display_path()); }, kWaitBound));
    if (stopped) {
      kill(holder, SIGSTOP);
      ASSERT_TRUE(stops(holder));
    }
    std::remove((directory() + "/told").c_str());
    std::remove((directory() + "/waited").c_str());
    run_capturing("cd " + shell_quote(directory()) + " && (KORVEL_SCREEN=" + shell_quote(display_path()) +
                  " setsid " + shell_quote(KORVEL_BINARY) +
                  " 'WRC(1,5,1,15) waited' < /dev/null 2> told; echo $? > waited) > /dev/null 2>&1 &");
    const std::string told = "korvel: waiting for the display file " + display_path() + ", held by process " +
                             std::to_string(holder) + " (korvel, " + (stopped ? "stopped" : "running") + ")\n";
    EXPECT_TRUE(wait_until([&] { return file_text(directory() + "/told") == told; }, kWaitBound))
        << file_text(directory() + "/told");
    EXPECT_TRUE(file_text(directory() + "/waited").empty()) << "the call still waits";
    kill(holder, SIGTERM);
    if (stopped) kill(holder, SIGCONT);
    int status = -1;
    EXPECT_TRUE(ends(holder, status));
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_TRUE(wait_until([&] { return file_text(directory() + "/waited") == "0\n"; }, kWaitBound));
    EXPECT_EQ(file_text(directory() + "/told"), told) << "said once";
    EXPECT_EQ(trimmed_row(5), " waited");
  }
}

// The line that tells of a long wait for the display goes to standard error, here
// the terminal the call paints on, over what it shows: once the call has the
// display it paints the whole terminal from it, so that the line is gone. A wait
// at the call's start, and one for the display taken again after a key.
TEST_F(TerminalSignals, ALineToldOfAWaitIsPaintedOver) {
  for (const bool after_key : {false, true}) {
    SCOPED_TRACE(after_key ? "after a key" : "at the start");
    set_display(DisplayState::fresh());
    std::remove((directory() + "/done").c_str());
    korvel({"WRC(5,3,1,14)drawn before"});
    write_file("after.krv", "WRC(5,5,1,14)before the key\nWFK( )\nWRC(5,7,1,14)after the key\nWFK( )\n");
    const int lock = open(display_path().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    if (!after_key) {
      ASSERT_EQ(flock(lock, LOCK_EX), 0);
    }
    start(after_key ? k() + " I after.krv" : k() + " 'WRC(5,7,1,14)after the wait'; " + k() + " 'WFK( )'");
    if (after_key) {
      ASSERT_TRUE(pane_shows("before the key"));
      // The call lets go of the display while it waits for the key.
      ASSERT_EQ(flock(lock, LOCK_EX), 0);
      tmux_.send_keys({"x"}, true);
    }
    EXPECT_TRUE(pane_shows("korvel: waiting for the display"));
    close(lock);
    ASSERT_TRUE(pane_shows(after_key ? "after the key" : "after the wait"));
    const std::string pane = tmux_.tmux("capture-pane -p");
    EXPECT_EQ(pane.find("korvel: waiting for the display"), std::string::npos) << pane;
    EXPECT_NE(pane.find("drawn before"), std::string::npos) << pane;
    tmux_.send_keys({"x"}, true);
    EXPECT_TRUE(appears("done"));
  }
}

// A real fault of the processor in a call that hid the cursor ends it by the
// fault's signal (or the sanitizer's abort) with the terminal's modes as found and
// the cursor shown again, as the call found it.
TEST_F(TerminalSignals, AFaultLeavesTheTerminalAsFound) {
  set_display(DisplayState::fresh());
  ASSERT_TRUE(tmux_.start(80, 25,
                          "ulimit -c 0; " + korvel_environment() + "stty -a > before; " +
                              shell_quote(TERMINAL_PROBE_BINARY) + " paint hide flush fault 2> /dev/null; " +
                              "echo $? > status; stty -a > after; " + tmux_.signal_done() + "; exec sleep 60"));
  ASSERT_TRUE(tmux_.wait_done());
  EXPECT_TRUE(shell_status_of_signal(file_text(directory() + "/status"), SIGSEGV))
      << file_text(directory() + "/status");
  EXPECT_EQ(file_text(directory() + "/after"), file_text(directory() + "/before"));
  int column, row;
  bool visible = false;
  tmux_.cursor(column, row, visible);
  EXPECT_TRUE(visible);
}

// A call in its own modes that waits for the display's lock (another call holds
// it once the key has come) or reads a script line that never ends: TERM ends it
// at once and the terminal is as found.
TEST_F(TerminalSignals, TheLockWaitAndAnEndlessLineEndWithTheTerminalAsFound) {
  for (const bool key_then_lock : {false, true}) {
    SCOPED_TRACE(key_then_lock ? "waiting for the lock after a key" : "reading an endless line");
    const pid_t pid = start_waiting(Waiter::kKorvelPause, false, key_then_lock ? "'WFK( )'" : "I /dev/zero");
    ASSERT_GT(pid, 0);
    int lock = -1;
    if (key_then_lock) {
      // The call lets go of the display while it waits for the key.
      lock = open(display_path().c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(lock, 0);
      ASSERT_EQ(flock(lock, LOCK_EX), 0);
      tmux_.send_keys({"x"}, true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGTERM);
    const bool done = tmux_.wait_done();
    if (lock >= 0) close(lock);
    ASSERT_TRUE(done) << "the call did not end on TERM";
    EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + SIGTERM) + "\n");
    const std::string before = file_text(directory() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(file_text(directory() + "/after"), before);
    tmux_.stop();
  }
}

// A menu hides the cursor in the display and lets go of it while it waits for a
// key. Ended by TERM while another process holds the display, it waits for the
// lock on its way out, up to its bound from the signal, and writes the display
// back with the cursor as it found it. A holder that keeps the lock past the
// bound, or a second signal (at once), ends it without the write-back, said on
// standard error. The terminal's own cursor is shown again every time.
TEST_F(TerminalSignals, AWayOutWaitsBrieflyForTheDisplayToPutBackWhatItChanged) {
  struct Case {
    const char* what;
    bool lets_go_in_time, second_signal;
  };
  const Case cases[] = {
      {"a holder that lets go within the bound", true, false},
      {"a holder that keeps the display", false, false},
      {"a second signal during the wait", false, true},
  };
  const std::string given_up = "korvel-read: ending without writing back the display file " + display_path() +
                               ", held by process " + std::to_string(getpid()) + " (";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_display(DisplayState::fresh());
    const pid_t pid = start_waiting(Waiter::kReadLine, false, "menu 5 5 1 15 7 0 one two 2> err");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_until([&] { return korvel_screen({"info"}).out.find("cursor-visible no") != std::string::npos; },
                           kWaitBound))
        << "the menu hid the cursor in the display";
    const int lock = open(display_path().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    if (c.second_signal) kill(pid, SIGINT);
    // Held for a known time, counted from before the call could see the signal.
    if (c.lets_go_in_time) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (c.lets_go_in_time) close(lock);
    const bool ended = wait_until([&] { return kill(pid, 0) != 0; }, kWaitBound, std::chrono::milliseconds(1));
    const auto took = std::chrono::steady_clock::now() - sent;
    if (!c.lets_go_in_time) close(lock);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + SIGTERM) + "\n") << "ended by the first signal";
    const std::string info = korvel_screen({"info"}).out;
    const std::string told = file_text(directory() + "/err");
    if (c.lets_go_in_time) {
      EXPECT_NE(info.find("cursor-visible yes"), std::string::npos) << info;
      EXPECT_EQ(told, "");
    } else {
      EXPECT_NE(info.find("cursor-visible no"), std::string::npos) << "not written back:\n" << info;
      EXPECT_EQ(told.rfind(given_up, 0), 0u) << told;
      if (c.second_signal) {
        EXPECT_LT(took, kWayOutLockBound) << "the second signal ends the wait at once";
      } else {
        EXPECT_GE(took, kWayOutLockBound);
        EXPECT_LT(took, kWayOutLockBound + std::chrono::seconds(3)) << "the wait is bounded";
      }
    }
    int column, row;
    bool visible = false;
    tmux_.cursor(column, row, visible);
    EXPECT_TRUE(visible);
    EXPECT_EQ(file_text(directory() + "/after"), file_text(directory() + "/before"));
    tmux_.stop();
  }
}

// Ctrl-Break checking is the terminal's interrupt keys: with it off (DC) Ctrl-C no
// longer ends a pause; with it on (EC) it does. Either way the terminal ends as found.
TEST_F(TerminalSignals, CtrlBreakCheckingIsTheInterruptKey) {
  for (const bool checking : {false, true}) {
    SCOPED_TRACE(checking ? "EC" : "DC");
    write_file("pause.krv", std::string(checking ? "EC" : "DC") + "\r\nWAI(2)\r\nEC\r\n");
    // The pane's shell outlives the Ctrl-C (its handler is not inherited).
    const std::string command = "trap : INT; " + korvel_environment() + "stty -a > before; " +
                                "sh -c " + shell_quote("echo $$ > pid; exec " + shell_quote(KORVEL_BINARY) + " I pause.krv") +
                                "; echo $? > status; stty -a > after; " + tmux_.signal_done() + "; exec sleep 60";
    std::remove((directory() + "/pid").c_str());
    ASSERT_TRUE(tmux_.start(80, 25, command));
    // The key is typed while the pause runs, in its own modes with its interrupt key.
    ASSERT_TRUE(wait_until(
        [&] {
          const std::string during = pane_modes();
          return has_mode(during, checking ? "isig" : "-isig") && has_mode(during, "-icanon");
        },
        kWaitBound, std::chrono::milliseconds(10)));
    tmux_.send_keys({"C-c"});
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), checking ? "130\n" : "0\n");
    EXPECT_EQ(file_text(directory() + "/after"), file_text(directory() + "/before"));
  }
}

}  // namespace
}  // namespace korvel::testing
