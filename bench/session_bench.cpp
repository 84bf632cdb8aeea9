// Prints what korvel-session costs, with the targets beside the figures. This
// program is the outer terminal itself (a pseudo-terminal whose output it reads
// and drops), so that the figures are the session's own:
//   calls       500 calls of `korvel 'XY(1,1)'` inside, beside 500 starts of
//               /bin/true inside (target: at most 1.3 times)
//   throughput  `cat` of 20 MB of text inside, beside the same `cat` in a tmux
//               pane, run one after the other (target: no slower than tmux)
//   latency     a key written to the outer terminal until a program inside has
//               read it, the inside idle (target: under 5 ms)
//   session_bench --read-keys FILE   (inside) records when each key arrives
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string directory_of(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program inside for the latency: raw input, one line per key with the time
// it was read.
int read_keys(const std::string& path) {
  termios modes{};
  tcgetattr(0, &modes);
  cfmakeraw(&modes);
  tcsetattr(0, TCSANOW, &modes);
  FILE* out = std::fopen(path.c_str(), "w");
  char key;
  while (read(0, &key, 1) == 1 && key != 'q') {
    std::fprintf(out, "%lld\n", now_ns());
    std::fflush(out);
  }
  std::fclose(out);
  return 0;
}

// korvel-session running `command` on a pseudo-terminal of ours, whose output a
// thread reads and drops.
class OuterTerminal {
 public:
  explicit OuterTerminal(const std::vector<std::string>& command) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("PATH", (directory_of(KORVEL_BINARY) + ":" + std::getenv("PATH")).c_str(), 1);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("KORVEL_SCREEN");
      std::vector<char*> argv{const_cast<char*>(KORVEL_SESSION_BINARY)};
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    reader_ = std::thread([this] {
      char buffer[65536];
      while (read(master_, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~OuterTerminal() {
    waitpid(pid_, nullptr, 0);
    close(master_);
    reader_.join();
  }
  void type(char key) { (void)!write(master_, &key, 1); }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::thread reader_;
};

bool wait_for_file(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (!read_file(path).empty()) return true;
    usleep(10000);
  }
  return false;
}

void calls(const std::string& dir) {
  // Rounds alternate the two loops so that a busy machine weighs on both alike.
  const std::string script =
      "for round in 1 2 3; do "
      "a=$(date +%s%N); i=0; while [ $i -lt 500 ]; do korvel 'XY(1,1)'; i=$((i+1)); done; "
      "b=$(date +%s%N); i=0; while [ $i -lt 500 ]; do /bin/true; i=$((i+1)); done; "
      "c=$(date +%s%N); echo $((b-a)) $((c-b)) >> " + dir + "/calls.tmp; done; mv " + dir + "/calls.tmp " + dir + "/calls";
  { OuterTerminal outer({"sh", "-c", script}); }
  std::istringstream in(read_file(dir + "/calls"));
  double best_korvel = 1e18, best_true = 1e18;
  double k, t;
  while (in >> k >> t) {
    best_korvel = std::min(best_korvel, k);
    best_true = std::min(best_true, t);
  }
  std::printf("calls: 500 x korvel 'XY(1,1)' %.0f ms, 500 x /bin/true %.0f ms: %.2fx (target <= 1.3x)\n",
              best_korvel / 1e6, best_true / 1e6, best_korvel / best_true);
}

void throughput(const std::string& dir) {
  const std::string big = dir + "/big.txt";
  {
    std::ofstream out(big);
    std::string line;
    for (int i = 0; i < 72; ++i) line.push_back(static_cast<char>('!' + (i * 7) % 90));
    for (long written = 0; written < 20L * 1024 * 1024; written += 73) out << line << '\n';
  }
  const auto script = [&](const std::string& name) {
    std::ofstream(dir + "/" + name + ".sh")
        << "a=$(date +%s%N); cat " << big << "; b=$(date +%s%N); echo $((b-a)) > " << dir << "/" << name << "\n";
    return dir + "/" + name + ".sh";
  };
  { OuterTerminal outer({"sh", script("session.ns")}); }
  const std::string socket = dir + "/tmux.sock";
  std::system(("tmux -S " + socket + " -f /dev/null new-session -d -x 80 -y 25 'sh " + script("tmux.ns") +
               "; sleep 5'")
                  .c_str());
  wait_for_file(dir + "/tmux.ns", 120);
  std::system(("tmux -S " + socket + " kill-server 2>/dev/null").c_str());
  const double session = std::atof(read_file(dir + "/session.ns").c_str()) / 1e9;
  const double tmux = std::atof(read_file(dir + "/tmux.ns").c_str()) / 1e9;
  std::printf("throughput: cat of 20 MB in the session %.2f s (%.0f MB/s), in tmux %.2f s (%.0f MB/s) (target: session "
              "no slower)\n",
              session, 20 / session, tmux, 20 / tmux);
}

void latency(const std::string& dir, const char* self) {
  const std::string keys = dir + "/keys";
  std::vector<double> latencies;
  {
    OuterTerminal outer({self, "--read-keys", keys});
    usleep(500000);  // the reader is in its raw modes
    for (int i = 0; i < 50; ++i) {
      const std::size_t before = read_file(keys).size();
      const long long sent = now_ns();
      outer.type('k');
      for (int wait = 0; wait < 2000 && read_file(keys).size() == before; ++wait) usleep(100);
      std::istringstream in(read_file(keys));
      long long arrived = 0, t;
      while (in >> t) arrived = t;
      latencies.push_back(static_cast<double>(arrived - sent) / 1e6);
      usleep(20000);
    }
    outer.type('q');
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("latency: a key to the inside: median %.2f ms, worst %.2f ms of 50 (target < 5 ms)\n",
              latencies[latencies.size() / 2], latencies.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--read-keys") return read_keys(argv[2]);
  char pattern[] = "/tmp/korvel-session-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  calls(dir);
  throughput(dir);
  latency(dir, argv[0]);
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
