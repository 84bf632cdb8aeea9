// Every wait of a call ends at once on INT, TERM and HUP, the real binary ended by
// the signal and nothing half-done written: the wait for the display's lock held
// by another call (at the start and after a child program), and a script line
// that never ends; a signal the call was started with ignored stays ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "display_file/display_file.h"
#include "support/program.h"
#include "support/wait_until.h"

namespace korvel::testing {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether the process's signal mask of the kind `field` ("SigCgt:" caught,
// "SigIgn:" ignored) holds `number`.
bool in_mask(pid_t pid, const std::string& field, int number) {
  std::istringstream status(file_text("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return (std::stoull(line.substr(field.size()), nullptr, 16) >> (number - 1)) & 1;
  }
  return false;
}

// True once the process catches `number` (its handlers are installed).
bool catches(pid_t pid, int number) { return in_mask(pid, "SigCgt:", number); }

// The wait status once the process has ended, or nothing after `seconds`.
std::optional<int> exit_within(pid_t pid, int seconds) {
  int status = 0;
  const auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
  if (!wait_until(ended, std::chrono::seconds(seconds))) return std::nullopt;
  return status;
}

class SignalWaits : public ::testing::Test, public ProgramFixture {
 protected:
  // Holds the display's lock as another call would.
  void hold_lock() {
    lock_fd_ = open(display_path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock_fd_, 0);
    ASSERT_EQ(flock(lock_fd_, LOCK_EX), 0);
  }
  void release_lock() {
    if (lock_fd_ >= 0) close(lock_fd_);
    lock_fd_ = -1;
  }
  void TearDown() override { release_lock(); }

  // Sends `number` and expects the call to end by it within a few seconds; a call
  // that stays is let go by releasing the lock and ended for good.
  void expect_ended_by(pid_t pid, int number) {
    kill(pid, number);
    const std::optional<int> status = exit_within(pid, 5);
    if (!status) {
      release_lock();
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      ADD_FAILURE() << "the call did not end on signal " << number;
      return;
    }
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == number) << "status " << *status;
  }

  int lock_fd_ = -1;
};

TEST_F(SignalWaits, TheWaitForTheLockEndsOnEachEndSignal) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(number));
    set_display(DisplayState::fresh());
    hold_lock();
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = start_korvel({"WRC(2,2,0,7)y"}, input);
    close(input);
    ASSERT_TRUE(wait_until([&] { return catches(pid, number); }, kWaitBound));
    // Well inside the wait for the lock by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto sent = std::chrono::steady_clock::now();
    expect_ended_by(pid, number);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, kWayOutLockBound)
        << "a call that changed nothing yet does not wait to put anything back";
    release_lock();
    EXPECT_EQ(display(), DisplayState::fresh()) << "nothing written";
  }
}

// A call started with HUP ignored, as nohup starts it, keeps it ignored: a hangup
// neither ends its wait nor is noted, and the call goes on to write its cells.
TEST_F(SignalWaits, ASignalIgnoredAtTheStartStaysIgnored) {
  set_display(DisplayState::fresh());
  hold_lock();
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &before);
  const pid_t pid = start_korvel({"WRC(2,2,0,7)y"}, input);
  sigaction(SIGHUP, &before, nullptr);
  close(input);
  ASSERT_TRUE(wait_until([&] { return catches(pid, SIGTERM); }, kWaitBound));
  EXPECT_TRUE(in_mask(pid, "SigIgn:", SIGHUP));
  EXPECT_FALSE(catches(pid, SIGHUP));
  kill(pid, SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  release_lock();
  const std::optional<int> status = exit_within(pid, 10);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_EQ(trimmed_row(2), " y");
}

TEST_F(SignalWaits, TheWaitForTheLockAfterAChildEndsOnASignal) {
  // The child tells that it runs, then waits until the test holds the lock; the
  // call then waits for the lock to take the display back.
  write_file("child.krv",
             "WRC(1,1,0,7)a\n"
             "DOS(touch started; while [ ! -e locked ]; do sleep 0.01; done)\n"
             "WRC(2,2,0,7)b\n");
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = start_korvel({"I", "child.krv"}, input);
  close(input);
  ASSERT_TRUE(wait_until([&] { return access((directory() + "/started").c_str(), F_OK) == 0; }, kWaitBound));
  hold_lock();
  write_file("locked", "");
  const std::string children = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  ASSERT_TRUE(wait_until([&] { return file_text(children).empty(); }, kWaitBound)) << "the child has ended";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  expect_ended_by(pid, SIGTERM);
  release_lock();
  EXPECT_EQ(trimmed_row(1), "a") << "what was written before the child stays";
  EXPECT_EQ(trimmed_row(2), "") << "nothing after it was written";
}

TEST_F(SignalWaits, AScriptLineWithoutAnEndStopsOnASignal) {
  // /dev/zero is one endless line; so is a pipe that never sends a line end.
  set_display(DisplayState::fresh());
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = start_korvel({"I", "/dev/zero"}, input);
  close(input);
  ASSERT_TRUE(wait_until([&] { return catches(pid, SIGTERM); }, kWaitBound));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto sent = std::chrono::steady_clock::now();
  expect_ended_by(pid, SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2));
  EXPECT_EQ(display(), DisplayState::fresh()) << "the line never ran";
}

}  // namespace
}  // namespace korvel::testing
