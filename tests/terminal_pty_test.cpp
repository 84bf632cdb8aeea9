// korvel on a terminal that the test itself plays: a pseudo-terminal whose other
// end the test reads and answers (or leaves silent). What the call sends, and how
// long it waits for the cursor report, are seen byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/tmux.h"
#include "support/wait_until.h"

namespace korvel::testing {
namespace {

using Clock = std::chrono::steady_clock;

struct PtyRun {
  std::string terminal;  // the pseudo-terminal's device, such as /dev/pts/3
  pid_t session = -1;    // the call's pid, the leader of its own session
  std::string output;    // everything the call sent to its terminal
  double seconds = 0;
  int exit_status = -1;
};

class TerminalPty : public ::testing::Test, public ProgramFixture {
 protected:
  // Runs `args` with the pseudo-terminal as its controlling terminal, standard
  // input and output elsewhere. `answer` sees the output so far and may return
  // bytes to type; it is asked again every 20 ms, and is told the call's pid.
  PtyRun run_on_pty(const std::string& binary, const std::vector<std::string>& args,
                    const std::function<std::string(const std::string&, double, pid_t)>& answer,
                    const std::string& term = "xterm") {
    PtyRun result;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return result;
    const std::string slave_name = ptsname(master);
    result.terminal = slave_name;
    const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios found{};
    tcgetattr(slave, &found);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setsid();
      const int tty = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
      const int null = open("/dev/null", O_RDWR);
      if (tty < 0 || null < 0 || chdir(directory().c_str()) != 0) _exit(127);
      dup2(null, 0);
      dup2(null, 1);
      if (private_displays.empty()) {
        setenv("KORVEL_SCREEN", display_path().c_str(), 1);
      } else {
        unsetenv("KORVEL_SCREEN");
        setenv("XDG_RUNTIME_DIR", private_displays.c_str(), 1);
      }
      setenv("TERM", term.c_str(), 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("COMSPEC", "/bin/sh", 1);
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    result.session = pid;
    int status = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < 10) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) result.output.append(buffer, static_cast<std::size_t>(n));
      }
      const std::string typed = answer(result.output, std::chrono::duration<double>(Clock::now() - start).count(), pid);
      if (!typed.empty() && write(master, typed.data(), typed.size()) < 0) break;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
    }
    if (result.exit_status < 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, found.c_lflag) << "the terminal's modes are as found";
    EXPECT_EQ(after.c_iflag, found.c_iflag);
    close(slave);
    close(master);
    return result;
  }

  static std::string silent(const std::string&, double, pid_t) { return ""; }

  // Set, the calls keep their display in the private directory under this
  // runtime directory instead of the test's display file.
  std::string private_displays;
};

bool asked(const std::string& output) { return output.find("\x1b[6n") != std::string::npos; }

std::size_t queries(const std::string& output) {
  std::size_t count = 0;
  for (std::size_t at = output.find("\x1b[6n"); at != std::string::npos; at = output.find("\x1b[6n", at + 1)) ++count;
  return count;
}

// A terminal that never answers: each call waits the bound and a second more for
// a late answer, and only the third miss in a row has the terminal taken as
// silent. Then no call asks, until the silence has lasted a minute.
TEST_F(TerminalPty, ASilentTerminalIsTakenAsSilentAfterThreeMissesAndAskedAgainLater) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  for (int call = 1; call <= 3; ++call) {
    const PtyRun r = run_on_pty(KORVEL_BINARY, {"WR(painted)"}, silent);
    EXPECT_EQ(r.exit_status, 0) << call;
    EXPECT_TRUE(asked(r.output)) << call;
    EXPECT_GE(r.seconds, 1.2) << "the bound and the second for a late answer";
    EXPECT_LT(r.seconds, 4.0) << call;
    EXPECT_NE(r.output.find("painted"), std::string::npos) << "painted on the terminal, not standard output";
    EXPECT_EQ(display().terminal_silent, call == 3) << call;
    EXPECT_EQ(static_cast<int>(display().reports.misses), call);
  }
  EXPECT_NE(korvel_screen({"info"}).out.find("terminal-silent yes\n"), std::string::npos);

  PtyRun r = run_on_pty(KORVEL_BINARY, {"WR(again)"}, silent);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_FALSE(asked(r.output)) << "a silent terminal is not asked";
  EXPECT_LT(r.seconds, 1.0);
  EXPECT_NE(r.output.find("again"), std::string::npos);

  // A minute later it is asked again; answering ends the silence.
  DisplayState state = display();
  state.reports.silent_since -= 61;
  set_display(state);
  r = run_on_pty(KORVEL_BINARY, {"WR(later)"}, [](const std::string& output, double, pid_t) {
    return asked(output) && output.find("\x1b[3;1R") == std::string::npos ? std::string("\x1b[3;1R") : std::string();
  });
  EXPECT_TRUE(asked(r.output));
  EXPECT_FALSE(display().terminal_silent);
  EXPECT_NE(korvel_screen({"info"}).out.find("terminal-silent no\n"), std::string::npos);
}

// A terminal that answers one report half a second late, over the bound (a lag
// spike on a slow link): the call reads the late answer and drops it, so the
// shell's next read finds nothing, and the calls after it still ask, with a bound
// that has grown to the round trip the terminal showed.
TEST_F(TerminalPty, ALateAnswerNeverReachesTheShellAndTheNextCallsStillAsk) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string k = KORVEL_BINARY;
  const std::string script = "'" + k + "' 'WR(one)'; modes=$(stty -g < /dev/tty); " +
                             "stty -icanon -echo min 0 time 10 < /dev/tty; cat < /dev/tty > left; " +
                             "stty $modes < /dev/tty; echo > read; '" + k + "' 'WR(two)'; '" + k + "' 'WR(three)'";
  std::size_t answered = 0;
  double first_seen = -1;
  const PtyRun r = run_on_pty("/bin/sh", {"-c", script}, [&](const std::string& output, double seconds, pid_t) {
    if (queries(output) <= answered) return std::string();
    if (answered == 0) {
      if (first_seen < 0) first_seen = seconds;
      if (seconds - first_seen < 0.5) return std::string();
    }
    ++answered;
    return std::string("\x1b[" + std::to_string(answered + 2) + ";1R");
  });
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(read_file("read"), "\n") << "the shell read its terminal";
  EXPECT_EQ(read_file("left"), "") << "nothing of the late answer reached the shell";
  EXPECT_EQ(queries(r.output), 3u) << "the next two calls asked";
  const DisplayState state = display();
  EXPECT_FALSE(state.terminal_silent);
  EXPECT_EQ(static_cast<int>(state.reports.misses), 0);
  EXPECT_GE(state.reports.round_trips_ms[2], 450) << "the late answer's round trip is kept";
  EXPECT_EQ(trimmed_row(5), "three") << "written where the terminal said its cursor was";
}

// The same late answer in a call that then runs a child program reading the
// terminal: the call waits for the answer before it hands the terminal over.
TEST_F(TerminalPty, ALateAnswerNeverReachesAChild) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  write_file("READER.EXE", "#!/bin/sh\nstty -icanon -echo min 0 time 10 < /dev/tty\ncat < /dev/tty > left\n");
  chmod((directory() + "/READER.EXE").c_str(), 0755);
  write_file("script", "WR(asked)\rCEX(READER)\r");
  double first_seen = -1;
  bool answered = false;
  const PtyRun r = run_on_pty(KORVEL_BINARY, {"I", directory() + "/script"}, [&](const std::string& output,
                                                                               double seconds, pid_t) {
    if (answered || !asked(output)) return std::string();
    if (first_seen < 0) first_seen = seconds;
    if (seconds - first_seen < 0.5) return std::string();
    answered = true;
    return std::string("\x1b[3;1R");
  });
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(std::filesystem::exists(directory() + "/left")) << "the child ran";
  EXPECT_EQ(read_file("left"), "") << "nothing of the late answer reached the child";
  EXPECT_EQ(static_cast<int>(display().reports.misses), 0);
}

// A call ended by a signal while it waits for the cursor report reads the answer
// that comes after the signal, past the bound, on its way out, so that it never
// reaches the shell; and a terminal that never answers does not hold it up for
// more than the time a terminal is given to answer. The terminal has answered in
// 100 ms before, so it is given 400 ms, and an answer after half a second is late.
TEST_F(TerminalPty, ACallEndedWhileItAsksLeavesNoAnswerForTheShell) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "an answer after the signal" : "no answer");
    DisplayState answered_before = DisplayState::fresh();
    answered_before.reports.round_trips_ms[0] = 100;
    set_display(answered_before);
    std::remove((directory() + "/left").c_str());
    const std::string k = KORVEL_BINARY;
    const std::string script = "'" + k + "' 'WR(one)' & echo $! > pid; wait $!; echo $? > status; " +
                               "modes=$(stty -g < /dev/tty); stty -icanon -echo min 0 time 10 < /dev/tty; " +
                               "cat < /dev/tty > left; stty $modes < /dev/tty";
    double first_seen = -1, signalled = -1, ended = -1;
    bool answered = false;
    const PtyRun r = run_on_pty("/bin/sh", {"-c", script}, [&](const std::string& output, double seconds, pid_t) {
      if (!asked(output)) return std::string();
      if (first_seen < 0) first_seen = seconds;
      if (signalled < 0 && seconds - first_seen >= 0.05 && !read_file("pid").empty()) {
        kill(std::stoi(read_file("pid")), SIGTERM);
        signalled = seconds;
      }
      if (ended < 0 && !read_file("status").empty()) ended = seconds;
      if (!answers || answered || seconds - first_seen < 0.5) return std::string();
      answered = true;
      return std::string("\x1b[3;1R");
    });
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(read_file("status"), std::to_string(128 + SIGTERM) + "\n");
    EXPECT_EQ(read_file("left"), "") << "nothing of the answer reached the shell";
    ASSERT_GE(signalled, 0);
    ASSERT_GE(ended, 0);
    EXPECT_LT(ended - signalled, 2.0) << "the way out waits no longer than a terminal is given";
    const DisplayState after = display();
    EXPECT_EQ(static_cast<int>(after.reports.misses), 0) << "a call that was ended says nothing of the terminal";
    if (answers) {
      EXPECT_GE(after.reports.round_trips_ms[0], 450) << "the late answer's round trip is kept";
    }
  }
}

TEST_F(TerminalPty, TheAnswerPlacesTheCursorAndTypingAroundItIsKept) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  bool answered = false;
  const PtyRun r = run_on_pty(KORVEL_BINARY, {"WR()"}, [&](const std::string& output, double, pid_t) {
    if (answered || !asked(output)) return std::string();
    answered = true;
    return std::string("ab\x1b[7;33R\x1bOP");
  });
  EXPECT_EQ(r.exit_status, 0);
  const DisplayState state = display();
  EXPECT_EQ(state.pending_key_count, 4) << "a, b and F1 wait for the next key read";
  EXPECT_EQ(std::string(state.pending_keys.begin(), state.pending_keys.begin() + 4), std::string("ab\0;", 4));
  EXPECT_FALSE(state.terminal_silent);

  // The next call writes where the terminal said its cursor was.
  bool again = false;
  run_on_pty(KORVEL_BINARY, {"WR(!)"}, [&](const std::string& output, double, pid_t) {
    if (again || !asked(output)) return std::string();
    again = true;
    return std::string("\x1b[7;33R");
  });
  EXPECT_EQ(display().video_cells[(6 * 80 + 32) * 2], '!');
}

// The real program asks exactly when its commands read the cursor before they
// place it, on the command line and in a script.
TEST_F(TerminalPty, OnlyCallsThatReadTheCursorAsk) {
  write_file("echoed", "ECH\rWRC(1,1,1,15) x\r");
  write_file("placed", "CL(1)\rWR(x)\r");
  struct Case {
    std::vector<std::string> args;
    bool asks;
  };
  const Case cases[] = {
      {{"WR(x)"}, true},
      {{"XY(1)"}, true},  // its message is written at the cursor
      {{"WFK(+)"}, true},
      {{"WRC(1,1,7,15) x"}, false},
      {{"CL(4)"}, false},
      {{"SB(1)"}, false},
      {{"I", directory() + "/echoed"}, true},
      {{"I", directory() + "/placed"}, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
    // The answer comes at once, with an Enter after it that ends the key wait.
    bool answered = false;
    const PtyRun r = run_on_pty(KORVEL_BINARY, c.args, [&](const std::string& output, double, pid_t) {
      if (answered || !asked(output)) return std::string();
      answered = true;
      return std::string("\x1b[3;1R\r");
    });
    EXPECT_EQ(r.exit_status, 0) << c.args[0];
    EXPECT_EQ(asked(r.output), c.asks) << c.args.back();
  }
}

// A terminal that answers only after 150 ms: calls that place their output never
// ask it and never wait for it; the one call that writes at the cursor does.
TEST_F(TerminalPty, CallsThatPlaceTheirOutputNeverWaitForASlowTerminal) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  std::size_t answered = 0;
  double seen_at = -1;
  const auto slow = [&](const std::string& output, double seconds, pid_t) {
    std::size_t queries = 0;
    for (std::size_t at = output.find("\x1b[6n"); at != std::string::npos; at = output.find("\x1b[6n", at + 1)) {
      ++queries;
    }
    if (queries <= answered) return std::string();
    if (seen_at < 0) seen_at = seconds;
    if (seconds - seen_at < 0.15) return std::string();
    ++answered;
    seen_at = -1;
    return std::string("\x1b[6;1R");
  };
  const std::string k = KORVEL_BINARY;
  const std::string loop = "i=0; while [ $i -lt 20 ]; do '" + k + "' 'WRC(1,1,1,15) x'; '" + k +
                           "' 'BX(1,2,10,5,1,14,1)'; i=$((i+1)); done; '" + k + "' 'WR(asked)'";
  const PtyRun r = run_on_pty("/bin/sh", {"-c", loop}, slow);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(answered, 1u) << "only the call that writes at the cursor asked";
  EXPECT_LT(r.seconds, 40 * 0.15) << "no call waited for the terminal";
  EXPECT_EQ(trimmed_row(6), "asked") << "written where the terminal said its cursor was";
}

// A dumb terminal gets nothing painted and is not asked anything; its bell rings.
TEST_F(TerminalPty, HelpAndVersionNeitherPaintNorAsk) {
  // Standard output goes elsewhere: the terminal must hear nothing at all.
  for (const char* option : {"--help", "--version"}) {
    const PtyRun r = run_on_pty(KORVEL_BINARY, {option}, silent);
    EXPECT_EQ(r.exit_status, 0) << option;
    EXPECT_EQ(r.output, "") << option;
  }
  EXPECT_FALSE(std::filesystem::exists(display_path())) << "no display was made";
  // A call that writes at the cursor does ask where it is, so the silence above is real.
  const PtyRun r = run_on_pty(KORVEL_BINARY, {"WR(x)"}, silent);
  EXPECT_TRUE(asked(r.output));
}

TEST_F(TerminalPty, ADumbTerminalOnlyHearsTheBell) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const PtyRun r = run_on_pty(KORVEL_BINARY, {"WR(ring\a)"}, silent, "dumb");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.output, "\a");
  EXPECT_EQ(row_text(1).substr(0, 4), "ring");
}

// An answer that comes after the bound is dropped, never taken as typing.
TEST_F(TerminalPty, ALateAnswerIsNotAKey) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string keys = directory() + "/keys";
  int stage = 0;
  double asked_at = 0;
  const PtyRun r =
      run_on_pty(TERMINAL_PROBE_BINARY, {"keys", keys}, [&](const std::string& output, double seconds, pid_t pid) {
        if (stage == 0 && asked(output)) {
          stage = 1;
          asked_at = seconds;
        } else if (stage == 1 && seconds - asked_at > 0.5) {
          stage = 2;
          return std::string("\x1b[1;2Rq\x04");
        } else if (stage == 2 && read_file("keys").find("\n4\n") != std::string::npos) {
          stage = 3;
          kill(pid, SIGTERM);
        }
        return std::string();
      });
  EXPECT_EQ(r.exit_status, 128 + SIGTERM);
  const std::string lines = read_file("keys");
  EXPECT_EQ(lines.substr(lines.find('\n') + 1), "113\n4\n") << "q and Ctrl+D, nothing of the answer";
}

// A pid that no process has any more.
pid_t ended_pid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// The private directory holds one display per terminal session, named after the
// terminal, and the first call of a session clears away the files of sessions
// that have ended.
TEST_F(TerminalPty, APrivateDisplayIsNamedAfterItsTerminalAndEndedSessionsAreCleared) {
  private_displays = directory() + "/runtime";
  const std::string dir = private_displays + "/korvel";
  ASSERT_EQ(mkdir(private_displays.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const pid_t live_session = fork();
  if (live_session == 0) {
    setsid();
    pause();
    _exit(0);
  }
  // Ended with the test, whichever way it ends.
  struct Reaped {
    pid_t pid;
    ~Reaped() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaped{live_session};
  // The child leads its session once its setsid has run.
  ASSERT_TRUE(wait_until([&] { return getsid(live_session) == live_session; }, kWaitBound,
                         std::chrono::milliseconds(10)));
  const std::string ended = std::to_string(ended_pid());
  const auto make = [&](const std::string& name) { write_file("runtime/korvel/" + name, ""); };
  const auto exists = [&](const std::string& name) { return std::filesystem::exists(dir + "/" + name); };
  struct Case {
    std::string name;
    bool kept;
  };
  std::vector<Case> cases = {
      {"pts-77." + ended, false},
      {"tty1280." + ended, false},
      {"session." + ended, false},
      {"pts-78." + std::to_string(live_session), true},
      {"session." + std::to_string(getpid()), true},
      {"detached", true},
      {"notes." + ended + "x", true},
      {"pts-80." + ended, true},  // locked by a call using it just now
  };
  if (geteuid() == 0) cases.push_back({"pts-79." + ended, true});
  for (const Case& c : cases) make(c.name);
  if (geteuid() == 0) {
    ASSERT_EQ(chown((dir + "/pts-79." + ended).c_str(), 65534, 65534), 0);
  }
  const int locked = open((dir + "/pts-80." + ended).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(locked, LOCK_EX), 0);

  // The second call of the session finds its file there and clears nothing.
  const std::string calls = shell_quote(KORVEL_BINARY) + " 'WR(x)' && : >" + shell_quote(dir + "/pts-76." + ended) +
                            " && " + shell_quote(KORVEL_BINARY) + " 'WR(y)'";
  const PtyRun r = run_on_pty("/bin/sh", {"-c", calls}, silent);
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.terminal.rfind("/dev/pts/", 0), 0u);
  EXPECT_TRUE(exists("pts-" + r.terminal.substr(9) + "." + std::to_string(r.session)))
      << "the calls' standard streams are not on their terminal; its name is found all the same";
  for (const Case& c : cases) EXPECT_EQ(exists(c.name), c.kept) << c.name;
  EXPECT_TRUE(exists("pts-76." + ended));

  close(locked);
}

}  // namespace
}  // namespace korvel::testing
