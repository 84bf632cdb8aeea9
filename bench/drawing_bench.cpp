// The cost of painting: shadowed windows drawn on a display in memory, a script of
// 1,000 of them run by the real korvel on a display file, and the same 1,000 calls
// one per process set against as many starts of /bin/true.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "console/drawing.h"
#include "console/pc_console.h"
#include "display/display.h"

extern char** environ;

namespace {

constexpr int kWindows = 1000;

// The WS command of window `i`: 40x10, moving over the screen, shadows on both sides.
std::string window_command(int i) {
  const int x = 3 + i % 37;
  const int y = 1 + i % 14;
  return "WS(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 39) + "," +
         std::to_string(y + 9) + ",7," + std::to_string(i % 8) + ",0,8," + std::to_string(1 + i % 2) + ")";
}

// A private directory with a display file, and the environment korvel runs in.
class Sandbox {
 public:
  Sandbox() {
    char pattern[] = "/tmp/korvel-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    settings_ = {"KORVEL_SCREEN=" + directory_ + "/display", "COMSPEC=/bin/sh", "TERM=dumb", "PATH=/usr/bin:/bin"};
    for (std::string& s : settings_) env_.push_back(s.data());
    env_.push_back(nullptr);
  }
  ~Sandbox() {
    const std::string command = "rm -rf '" + directory_ + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", directory_.c_str());
  }
  const std::string& directory() const { return directory_; }

  // Runs a program in a session of its own (no controlling terminal, so nothing is
  // painted), output discarded, and waits for it.
  bool run(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), env_.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    int status = 0;
    return error == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::string directory_;
  std::vector<std::string> settings_;
  std::vector<char*> env_;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DrawShadowedWindowInMemory(benchmark::State& state) {
  korvel::Display display;
  korvel::PcConsole console(display, nullptr, nullptr);
  korvel::VideoRegisters registers;
  int i = 0;
  for (auto _ : state) {
    const auto x = static_cast<std::uint16_t>(3 + i % 37);
    const auto y = static_cast<std::uint16_t>(1 + i % 14);
    korvel::draw_shadowed_window(console, registers, x, y, static_cast<std::uint16_t>(x + 39),
                                 static_cast<std::uint16_t>(y + 9), 7, 4, 0, 8, static_cast<std::uint16_t>(1 + i % 2));
    ++i;
    benchmark::DoNotOptimize(display.state().video_cells.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawShadowedWindowInMemory);

void BM_DrawOffScreenBoxInMemory(benchmark::State& state) {
  korvel::Display display;
  korvel::PcConsole console(display, nullptr, nullptr);
  korvel::VideoRegisters registers;
  for (auto _ : state) {
    // Edge loops from 1 to 65535: only their 80 and 25 on-screen cells cost anything.
    korvel::draw_box(console, registers, 0, 0, 0, 0, 0, 7, 1);
    korvel::draw_shadowed_window(console, registers, 0, 26, 65533, 65533, 7, 4, 0, 8, 2);
    benchmark::DoNotOptimize(display.state().video_cells.data());
  }
}
BENCHMARK(BM_DrawOffScreenBoxInMemory);

// The whole script in one call of korvel, start-up and display file included.
void BM_ScriptOf1000ShadowedWindows(benchmark::State& state) {
  Sandbox sandbox;
  const std::string script = sandbox.directory() + "/windows.krv";
  {
    std::ofstream out(script, std::ios::binary);
    for (int i = 0; i < kWindows; ++i) out << window_command(i) << "\r\n";
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!sandbox.run({KORVEL_BINARY, "I", script})) state.SkipWithError("korvel failed");
    state.SetIterationTime(seconds_since(start));
  }
  state.counters["limit_s"] = 0.1;
}
BENCHMARK(BM_ScriptOf1000ShadowedWindows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same 1,000 windows, one call of korvel each, against 1,000 starts of /bin/true.
void BM_OneCallPerProcess(benchmark::State& state) {
  Sandbox sandbox;
  std::vector<std::string> commands;
  for (int i = 0; i < kWindows; ++i) commands.push_back(window_command(i));
  double korvel_seconds = 0;
  double true_seconds = 0;
  for (auto _ : state) {
    korvel_seconds = 0;
    true_seconds = 0;
    // Interleaved in blocks, so that a change of machine load weighs on both alike.
    for (int block = 0; block < kWindows; block += 100) {
      auto start = std::chrono::steady_clock::now();
      for (int i = block; i < block + 100; ++i) {
        if (!sandbox.run({KORVEL_BINARY, commands[static_cast<std::size_t>(i)]})) state.SkipWithError("korvel failed");
      }
      korvel_seconds += seconds_since(start);
      start = std::chrono::steady_clock::now();
      for (int i = block; i < block + 100; ++i) sandbox.run({"/bin/true"});
      true_seconds += seconds_since(start);
    }
    state.SetIterationTime(korvel_seconds);
  }
  state.counters["korvel_s"] = korvel_seconds;
  state.counters["true_s"] = true_seconds;
  state.counters["ratio"] = korvel_seconds / true_seconds;
  state.counters["limit_ratio"] = 1.5;
}
BENCHMARK(BM_OneCallPerProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
