// The display file under load and under kills, with the real binary: many calls
// writing distinct cells of one display at the same time lose none of them, and a
// call killed with SIGKILL at any moment leaves the display (and its screen save)
// as it was before the call or as the call made it, never a mixture.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/program.h"

namespace korvel::testing {
namespace {

class DisplayStress : public ::testing::Test, public ProgramFixture {
 protected:
  static std::string cells_of(const DisplayState& state) {
    return std::string(state.video_cells.begin(), state.video_cells.end());
  }
};

TEST_F(DisplayStress, ConcurrentCallsLoseNoCell) {
  constexpr int kWriters = 16;
  constexpr int kCallsEach = 80;
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Each writer has a row of its own and writes one cell of it per call.
      for (int call = 0; call < kCallsEach; ++call) {
        const std::string command = "WRC(" + std::to_string(call + 1) + "," + std::to_string(writer + 1) + ",0,7)" +
                                    static_cast<char>('A' + writer);
        if (korvel({command}).exit_status != 0) _exit(1);
      }
      _exit(0);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int writer = 0; writer < kWriters; ++writer) {
    EXPECT_EQ(trimmed_row(writer + 1), std::string(kCallsEach, static_cast<char>('A' + writer))) << "row " << writer + 1;
  }
}

TEST_F(DisplayStress, AKilledCallLeavesTheStateBeforeOrAfterIt) {
  // Two calls whose results do not depend on the display before them: each fills
  // the screen, writes a letter and saves the screen.
  write_file("a.krv", "WNS(1,1,80,25,15,1)\nWRC(1,1,1,15)A\nSC1\nXY(1,1)\n");
  write_file("b.krv", "WNS(1,1,80,25,14,4)\nWRC(80,25,4,14)B\nSC1\nXY(2,2)\n");
  const std::string scripts[] = {"a.krv", "b.krv"};
  DisplayState results[2];
  std::string saves[2];
  auto slowest = std::chrono::steady_clock::duration::zero();
  for (int i = 0; i < 2; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(korvel({"I", scripts[i]}).exit_status, 0);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    results[i] = display();
    saves[i] = read_file("$KRVEL.$B1");
    ASSERT_EQ(saves[i].size(), 4000u);
  }
  ASSERT_NE(results[0], results[1]);

  std::mt19937 random(20261223);
  const long longest_us = std::chrono::duration_cast<std::chrono::microseconds>(slowest).count() * 3 / 2 + 100;
  std::uniform_int_distribution<long> moment_us(0, longest_us);
  int before = 0, after = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  for (int call = 0; call < 1000 && std::chrono::steady_clock::now() < end; ++call) {
    const int which = call % 2;
    const DisplayState old_display = display();
    const std::string old_save = read_file("$KRVEL.$B1");
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = start_korvel({"I", scripts[which]}, input);
    close(input);
    std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    const DisplayState now = display();
    if (now == old_display) {
      ++before;
    } else if (now == results[which]) {
      ++after;
    } else {
      ADD_FAILURE() << "call " << call << ": the display is neither the state before nor after the call";
    }
    const std::string save = read_file("$KRVEL.$B1");
    EXPECT_TRUE(save == old_save || save == saves[which]) << "call " << call << ": a save of " << save.size() << " bytes";
  }
  // Both outcomes came up, or the moments chosen did not cover the call.
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
}

}  // namespace
}  // namespace korvel::testing
