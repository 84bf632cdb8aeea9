// The terminal is left as it was found however a call ends: a call waiting for a
// key in a tmux pane is ended by each of the signals that end programs, and
// `stty -a` afterwards is what it was before; a stop gives the terminal back while
// the program is stopped and takes it again when it continues.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/program.h"
#include "support/tmux.h"

namespace korvel::testing {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pid that the key reader wrote on its "ready PID" line, or 0 after a few seconds.
pid_t wait_for_reader(const std::string& path) {
  for (int attempt = 0; attempt < 250; ++attempt) {
    const std::string text = file_text(path);
    if (text.rfind("ready ", 0) == 0 && text.find('\n') != std::string::npos) return std::stoi(text.substr(6));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

std::string stty_of(const std::string& tty) {
  FILE* pipe = popen(("stty -a -F " + shell_quote(tty) + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  std::size_t n;
  while (pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pipe != nullptr) pclose(pipe);
  return out;
}

bool has_flag(const std::string& stty, const std::string& flag) {
  return (" " + stty + " ").find(" " + flag + " ") != std::string::npos ||
         stty.find(" " + flag + "\n") != std::string::npos;
}

// The state letter of a process in /proc ('T' when stopped).
char process_state(pid_t pid) {
  const std::string stat = file_text("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

class TerminalSignals : public ::testing::Test, public ProgramFixture {
 protected:
  void SetUp() override {
    if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts a key wait in a pane, recording `stty -a` before and after it and its
  // exit status; returns the waiting program's pid. With `job_control` the shell
  // runs it as a job of its own, which a stop stops for real; the shell then waits
  // for "resume" and brings it back to the foreground.
  pid_t start_waiting(bool job_control = false) {
    const std::string d = shell_quote(directory());
    std::string command = job_control ? "set -m; " : "";
    command += "export KORVEL_SCREEN=" + shell_quote(display_path()) + " LC_ALL=C.UTF-8 TERM=screen; ";
    command += "stty -a > " + d + "/before; " + shell_quote(TERMINAL_PROBE_BINARY) + " keys " + d + "/keys; ";
    if (job_control) command += "tmux -S " + shell_quote(tmux_.socket()) + " wait-for resume; fg; ";
    command += "echo $? > " + d + "/status; stty -a > " + d + "/after; " + tmux_.signal_done() + "; exec sleep 60";
    std::remove((directory() + "/keys").c_str());
    if (!tmux_.start(80, 25, command)) return 0;
    return wait_for_reader(directory() + "/keys");
  }

  TmuxServer tmux_;
};

TEST_F(TerminalSignals, EachEndSignalLeavesTheTerminalAsFound) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE("signal " + std::to_string(number));
    const pid_t pid = start_waiting();
    ASSERT_GT(pid, 0);
    const std::string during = stty_of(tmux_.pane_tty());
    EXPECT_TRUE(has_flag(during, "-icanon") && has_flag(during, "-echo")) << "the wait runs in the program's modes";
    kill(pid, number);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + number) + "\n") << "ended by the signal";
    const std::string before = file_text(directory() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(file_text(directory() + "/after"), before);
    tmux_.tmux("kill-server");
  }
}

TEST_F(TerminalSignals, AStopGivesTheTerminalBackUntilTheProgramContinues) {
  const pid_t pid = start_waiting(true);
  ASSERT_GT(pid, 0);
  const std::string tty = tmux_.pane_tty();
  const std::string before = file_text(directory() + "/before");
  kill(pid, SIGTSTP);
  for (int attempt = 0; attempt < 100 && process_state(pid) != 'T'; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(process_state(pid), 'T');
  EXPECT_EQ(stty_of(tty), before) << "while stopped the terminal is as found";

  tmux_.tmux("wait-for -S resume");
  std::string continued;
  for (int attempt = 0; attempt < 100; ++attempt) {
    continued = stty_of(tty);
    if (has_flag(continued, "-icanon")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(has_flag(continued, "-icanon") && has_flag(continued, "-echo")) << "the program's modes are back";

  kill(pid, SIGTERM);
  ASSERT_TRUE(tmux_.wait_done());
  EXPECT_EQ(file_text(directory() + "/status"), std::to_string(128 + SIGTERM) + "\n");
  EXPECT_EQ(file_text(directory() + "/after"), before);
}

}  // namespace
}  // namespace korvel::testing
