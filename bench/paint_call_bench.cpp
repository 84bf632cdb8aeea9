// Prints what one call of korvel costs on a real terminal, the cursor report
// included, beside starting /bin/true on the same terminal: tmux runs this program
// in a pane, where it times loops of 500 calls against loops of 500 starts of
// /bin/true, in turn and repeated; the figure is the median of the rounds' ratios.
// Target: at most 1.3 times /bin/true.
//   paint_call_bench              starts the pane and prints the figures
//   paint_call_bench --in-pane F  (in the pane) times the calls and writes F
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
constexpr double kTarget = 1.3;

int time_in_pane(const std::string& out_path) {
  run({KORVEL_BINARY, "XY(1,1)"});
  std::vector<double> ratios, true_times, korvel_times;
  for (int round = 0; round < kRounds; ++round) {
    double t = 0, k = 0;
    for (int i = 0; i < kLoop; ++i) t += run({"/bin/true"});
    for (int i = 0; i < kLoop; ++i) k += run({KORVEL_BINARY, i % 2 ? "XY(1,1)" : "XY(40,12)"});
    ratios.push_back(k / t);
    true_times.push_back(t / kLoop);
    korvel_times.push_back(k / kLoop);
  }
  std::ofstream(out_path) << median(true_times) << " " << median(korvel_times) << " " << median(ratios) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--in-pane") return time_in_pane(argv[2]);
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
  double true_seconds = 0, korvel_seconds = 0, ratio = 0;
  std::ifstream(result) >> true_seconds >> korvel_seconds >> ratio;
  if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
    // Leftover temporary files do no harm.
  }
  if (true_seconds <= 0) return 1;
  std::printf("one call of korvel 'XY(..)' on tmux, cursor report included: %.0f us, /bin/true there: %.0f us, "
              "ratio %.2f (median of %d paired loops of %d; target <= %.1f): %s\n",
              korvel_seconds * 1e6, true_seconds * 1e6, ratio, kRounds, kLoop, kTarget,
              ratio <= kTarget ? "met" : "NOT MET");
  return ratio <= kTarget ? 0 : 1;
}
