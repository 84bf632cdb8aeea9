// Prints what one call of korvel costs beside starting /bin/true, the peak memory of a
// call, and how fast a long script runs and whether its memory grows with its length.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds;
  long peak_kib;
};

Run run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void write_script(const std::string& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < lines; ++i) out << "XY(10,10)\r\n";
}

}  // namespace

int main() {
  char pattern[] = "/tmp/korvel-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  setenv("KORVEL_SCREEN", (dir + "/display").c_str(), 1);
  setenv("TERM", "dumb", 1);
  run({KORVEL_BINARY, "XY(1,1)"});

  constexpr int kCalls = 400;
  std::vector<double> true_times, korvel_times;
  long peak = 0;
  for (int i = 0; i < kCalls; ++i) {
    true_times.push_back(run({"/bin/true"}).seconds);
    const Run k = run({KORVEL_BINARY, "XY(1,1)"});
    korvel_times.push_back(k.seconds);
    peak = std::max(peak, k.peak_kib);
  }
  const double t = median(true_times), k = median(korvel_times);
  std::printf("one call of korvel 'XY(1,1)': %.0f us, /bin/true: %.0f us, ratio %.2f (target <= 1.5)\n", k * 1e6,
              t * 1e6, k / t);
  std::printf("peak memory of a call: %.2f MiB (target <= 3)\n", static_cast<double>(peak) / 1024.0);

  for (int lines : {100000, 1000000}) {
    const std::string script = dir + "/script.krv";
    write_script(script, lines);
    const Run r = run({KORVEL_BINARY, "I", script});
    std::printf("script of %d lines of XY(10,10): %.3f s, %.2f million lines/s (target >= 1), peak %.2f MiB\n", lines,
                r.seconds, lines / r.seconds / 1e6, static_cast<double>(r.peak_kib) / 1024.0);
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
