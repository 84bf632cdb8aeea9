// Prints what one call of korvel costs on a real terminal beside starting /bin/true
// on the same terminal: tmux runs this program in a pane, where it times loops of
// 500 calls against loops of 500 starts of /bin/true, in turn and repeated; the
// figure is the median of the rounds' ratios. The calls are XY, which places the
// cursor and so asks the terminal nothing, and BX, whose runs of border make the
// painter read the terminal's terminfo entry; what that read costs a fresh process
// is timed on its own. Target: an XY call at most 1.0 times /bin/true.
//   paint_call_bench              starts the pane and prints the figures
//   paint_call_bench --in-pane F  (in the pane) times the calls and writes F
//   paint_call_bench --terminfo   (a fresh process) times one terminfo read
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "terminal/terminal_capabilities.h"

extern char** environ;

namespace {

double run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr int kLoop = 500;
constexpr int kRounds = 7;
constexpr double kTarget = 1.0;

int time_in_pane(const std::string& out_path) {
  run({KORVEL_BINARY, "XY(1,1)"});
  std::vector<double> ratios, box_ratios, true_times, korvel_times, box_times;
  for (int round = 0; round < kRounds; ++round) {
    double t = 0, k = 0, b = 0;
    for (int i = 0; i < kLoop; ++i) t += run({"/bin/true"});
    for (int i = 0; i < kLoop; ++i) k += run({KORVEL_BINARY, i % 2 ? "XY(1,1)" : "XY(40,12)"});
    for (int i = 0; i < kLoop; ++i) b += run({KORVEL_BINARY, i % 2 ? "BX(5,5,30,12,1,14,1)" : "BX(5,5,30,12,4,15,2)"});
    ratios.push_back(k / t);
    box_ratios.push_back(b / t);
    true_times.push_back(t / kLoop);
    korvel_times.push_back(k / kLoop);
    box_times.push_back(b / kLoop);
  }
  std::ofstream(out_path) << median(true_times) << " " << median(korvel_times) << " " << median(ratios) << " "
                          << median(box_times) << " " << median(box_ratios) << "\n";
  return 0;
}

// One read of tmux-256color's entry in this fresh process, in microseconds.
int time_terminfo() {
  const auto start = std::chrono::steady_clock::now();
  const korvel::TerminalCapabilities found = korvel::terminal_capabilities("tmux-256color");
  const double us = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e6;
  std::printf("%.1f %d\n", us, found.el ? 1 : 0);
  return 0;
}

// The median of 200 first reads, each in a process of its own.
double terminfo_read_us(const char* self) {
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    FILE* pipe = popen((std::string("'") + self + "' --terminfo").c_str(), "r");
    double us = 0;
    int found = 0;
    if (pipe != nullptr && std::fscanf(pipe, "%lf %d", &us, &found) == 2 && found == 1) times.push_back(us);
    if (pipe != nullptr) pclose(pipe);
  }
  return times.empty() ? -1 : median(times);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--in-pane") return time_in_pane(argv[2]);
  if (argc == 2 && std::string(argv[1]) == "--terminfo") return time_terminfo();
  if (std::system("tmux -V >/dev/null 2>&1") != 0) {
    std::puts("tmux is not installed: no figures");
    return 0;
  }
  char pattern[] = "/tmp/korvel-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string socket = dir + "/socket", result = dir + "/result";
  const std::string pane = "export KORVEL_SCREEN=" + dir + "/display COMSPEC=/bin/sh TERM=screen LC_ALL=C.UTF-8; " +
                           std::string(argv[0]) + " --in-pane " + result + "; tmux -S " + socket + " wait-for -S done";
  const std::string start = "tmux -S " + socket + " -f /dev/null new-session -d -x 80 -y 25 '" + pane + "'";
  if (std::system(start.c_str()) != 0 || std::system(("timeout 300 tmux -S " + socket + " wait-for done").c_str()) != 0) {
    std::puts("the pane did not finish");
    return 1;
  }
  if (std::system(("tmux -S " + socket + " kill-server 2>/dev/null").c_str()) != 0) {
    // The server ends with its last pane anyway.
  }
  double true_seconds = 0, korvel_seconds = 0, ratio = 0, box_seconds = 0, box_ratio = 0;
  std::ifstream(result) >> true_seconds >> korvel_seconds >> ratio >> box_seconds >> box_ratio;
  if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
    // Leftover temporary files do no harm.
  }
  if (true_seconds <= 0) return 1;
  std::printf("one call of korvel 'XY(..)' on tmux, no cursor report: %.0f us, /bin/true there: %.0f us, "
              "ratio %.2f (median of %d paired loops of %d; target <= %.1f): %s\n",
              korvel_seconds * 1e6, true_seconds * 1e6, ratio, kRounds, kLoop, kTarget,
              ratio <= kTarget ? "met" : "NOT MET");
  std::printf("one call of korvel 'BX(..)' there, its terminfo entry read: %.0f us, ratio %.2f\n", box_seconds * 1e6,
              box_ratio);
  std::printf("one read of a terminfo entry in a fresh process: %.0f us (median of 200)\n", terminfo_read_us(argv[0]));
  return ratio <= kTarget ? 0 : 1;
}
