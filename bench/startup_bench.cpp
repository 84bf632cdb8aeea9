// Prints what one call of korvel costs beside starting /bin/true, as built (static
// by default) and linked dynamically, and above starting an empty C program built
// the same way (korvel's own work); the peak memory of a call, and how fast long
// scripts run: lines of XY(10,10), and mixed drawing lines (WS, BX, WRC, CL). The
// calls are timed as loops of 500 set against loops of 500 starts of /bin/true and
// of the empty program, the loops run in turn and repeated, so that a load from
// other programs falls on all alike; each figure is the median of the rounds'.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kLoop = 500;
constexpr int kRounds = 9;

// Runs the program with its output to /dev/null and gives the seconds it took.
double run(const std::vector<std::string>& args) {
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
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(end - start).count();
}

double loop(const std::vector<std::string>& args) {
  double seconds = 0;
  for (int i = 0; i < kLoop; ++i) seconds += run(args);
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The peak memory of one call in MiB as /usr/bin/time reads it (the child's own
// high-water mark: a process spawned from this program would count this
// program's pages too); 0 without /usr/bin/time.
double peak_mib(const std::string& dir, const std::string& command) {
  const std::string out = dir + "/time.txt";
  const std::string line = "/usr/bin/time -f %M -o '" + out + "' '" KORVEL_BINARY "' '" + command + "' >/dev/null 2>&1";
  if (std::system(line.c_str()) != 0) return 0;
  long kib = 0;
  std::ifstream(out) >> kib;
  return static_cast<double>(kib) / 1024.0;
}

void report_script(const std::string& name, const std::string& path, int lines, double target) {
  const double seconds = run({KORVEL_BINARY, "I", path});
  const double rate = lines / seconds / 1e6;
  std::printf("script of %d %s lines: %.3f s, %.2f million lines/s (target >= %.0f): %s\n", lines, name.c_str(),
              seconds, rate, target, rate >= target ? "met" : "NOT MET");
}

}  // namespace

int main() {
  char pattern[] = "/tmp/korvel-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  setenv("KORVEL_SCREEN", (dir + "/display").c_str(), 1);
  setenv("TERM", "dumb", 1);
  run({KORVEL_BINARY, "XY(1,1)"});

  // In a build of static programs korvel_preloadable is the dynamic korvel; in a
  // build of dynamic ones, korvel itself is.
  constexpr bool kStatic = KORVEL_STATIC_PROGRAMS;
  std::vector<double> ratios, dynamic_ratios, true_times, korvel_times, dynamic_times, empty_times, own_times;
  for (int round = 0; round < kRounds; ++round) {
    const double t = loop({"/bin/true"});
    const double k = loop({KORVEL_BINARY, "XY(1,1)"});
    const double e = loop({KORVEL_EMPTY_PROGRAM});
    ratios.push_back(k / t);
    true_times.push_back(t / kLoop);
    korvel_times.push_back(k / kLoop);
    empty_times.push_back(e / kLoop);
    own_times.push_back((k - e) / kLoop);
    if (kStatic) {
      const double d = loop({KORVEL_DYNAMIC_BINARY, "XY(1,1)"});
      dynamic_ratios.push_back(d / t);
      dynamic_times.push_back(d / kLoop);
    }
  }
  const double ratio = median(ratios);
  if (kStatic) {
    std::printf("one call of korvel 'XY(1,1)', static: %.0f us, /bin/true: %.0f us, ratio %.2f (median of %d paired "
                "loops of %d; target <= 0.9): %s\n",
                median(korvel_times) * 1e6, median(true_times) * 1e6, ratio, kRounds, kLoop,
                ratio <= 0.9 ? "met" : "NOT MET");
    std::printf("one call of korvel 'XY(1,1)', linked dynamically (-DKORVEL_STATIC=OFF): %.0f us, ratio %.2f\n",
                median(dynamic_times) * 1e6, median(dynamic_ratios));
    const double own = median(own_times) * 1e6;
    std::printf("an empty static C program built the same way: %.0f us; korvel's own work above it: %.0f us "
                "(target <= 60): %s\n",
                median(empty_times) * 1e6, own, own <= 60 ? "met" : "NOT MET");
  } else {
    std::printf("one call of korvel 'XY(1,1)', linked dynamically: %.0f us, /bin/true: %.0f us, ratio %.2f (median "
                "of %d paired loops of %d; the target of 0.9 is the static programs')\n",
                median(korvel_times) * 1e6, median(true_times) * 1e6, ratio, kRounds, kLoop);
    std::printf("an empty C program linked dynamically: %.0f us; korvel's own work above it: %.0f us\n",
                median(empty_times) * 1e6, median(own_times) * 1e6);
  }

  const double peak = std::max(peak_mib(dir, "XY(1,1)"), peak_mib(dir, "WS(10,5,70,20,15,01,00,08,2)"));
  if (peak > 0) {
    std::printf("peak memory of a call: %.2f MiB (target <= 1.5): %s\n", peak, peak <= 1.5 ? "met" : "NOT MET");
  }

  const std::string script = dir + "/script.krv";
  {
    std::ofstream out(script, std::ios::binary);
    for (int i = 0; i < 1000000; ++i) out << "XY(10,10)\r\n";
  }
  report_script("XY(10,10)", script, 1000000, 3);
  {
    std::ofstream out(script, std::ios::binary);
    for (int i = 0; i < 250000; ++i) {
      const int x = 1 + i % 40, y = 1 + i % 12;
      out << "WS(" << x << ',' << y << ',' << x + 30 << ',' << y + 10 << ",15,01,00,08,2)\r\n"
          << "BX(" << x + 2 << ',' << y + 1 << ',' << x + 28 << ',' << y + 9 << ",01,14,2)\r\n"
          << "WRC(" << x + 4 << ',' << y + 3 << ",01,15) A line of text inside the box\r\n"
          << "CL(" << i % 8 << ")\r\n";
    }
  }
  report_script("mixed drawing (WS, BX, WRC, CL)", script, 1000000, 1);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
