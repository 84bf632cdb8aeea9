// Prints what korvel-session costs, with the targets beside the figures. This
// program is the outer terminal itself (a pseudo-terminal whose output it reads
// and drops), so that the figures are the session's own:
//   calls       slices of 50 calls of `korvel 'XY(1,1)'` inside, each beside a
//               slice of 50 starts of /bin/true inside, interleaved; the median
//               of the slices' ratios (target: at most 1.2 times)
//   throughput  `cat` of 20 million characters of text inside, ASCII and box
//               drawing (three bytes each), beside the same `cat` on a plain
//               terminal (our pseudo-terminal alone) and in a tmux pane, run
//               one after the other (targets: no slower than tmux; box drawing
//               at most 1.5 times the time of ASCII in the session)
//   latency     a key written to the outer terminal until a program inside has
//               read it, the inside idle, beside the same through tmux attached
//               to the same kind of terminal (target: below tmux's)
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
  std::fclose(std::fopen((path + ".ready").c_str(), "w"));
  char key;
  while (read(0, &key, 1) == 1 && key != 'q') {
    std::fprintf(out, "%lld\n", now_ns());
    std::fflush(out);
  }
  std::fclose(out);
  return 0;
}

// korvel-session running `command` (or, with `in_session` false, the command
// itself) on a pseudo-terminal of ours, whose output a thread reads and drops.
class OuterTerminal {
 public:
  explicit OuterTerminal(const std::vector<std::string>& command, bool in_session = true) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("PATH", (directory_of(KORVEL_BINARY) + ":" + std::getenv("PATH")).c_str(), 1);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("KORVEL_SCREEN");
      unsetenv("TMUX");
      std::vector<char*> argv;
      if (in_session) argv.push_back(const_cast<char*>(KORVEL_SESSION_BINARY));
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void calls(const std::string& dir) {
  // Slices alternate so that a busy machine weighs on both alike.
  const std::string script =
      "for slice in $(seq 20); do "
      "a=$(date +%s%N); i=0; while [ $i -lt 50 ]; do korvel 'XY(1,1)'; i=$((i+1)); done; "
      "b=$(date +%s%N); i=0; while [ $i -lt 50 ]; do /bin/true; i=$((i+1)); done; "
      "c=$(date +%s%N); echo $((b-a)) $((c-b)) >> " + dir + "/calls.tmp; done; mv " + dir + "/calls.tmp " + dir + "/calls";
  { OuterTerminal outer({"sh", "-c", script}); }
  std::istringstream in(read_file(dir + "/calls"));
  std::vector<double> korvel, truth, ratios;
  double k, t;
  while (in >> k >> t) {
    korvel.push_back(k);
    truth.push_back(t);
    ratios.push_back(k / t);
  }
  std::printf("calls: 50 x korvel 'XY(1,1)' %.1f ms, 50 x /bin/true %.1f ms (medians of %zu slices): "
              "%.2fx, the median slice ratio (target <= 1.2x)\n",
              median(korvel) / 1e6, median(truth) / 1e6, ratios.size(), median(ratios));
}

// Seconds for `cat` of `file` in the session, on a plain terminal and in tmux,
// one after the other.
struct CatSeconds {
  double session, plain, tmux;
};

CatSeconds cat_seconds(const std::string& dir, const std::string& file) {
  const auto script = [&](const std::string& name) {
    std::remove((dir + "/" + name).c_str());
    std::ofstream(dir + "/" + name + ".sh")
        << "a=$(date +%s%N); cat " << file << "; b=$(date +%s%N); echo $((b-a)) > " << dir << "/" << name << "\n";
    return dir + "/" + name + ".sh";
  };
  { OuterTerminal outer({"sh", script("session.ns")}); }
  { OuterTerminal outer({"/bin/sh", script("plain.ns")}, false); }
  const std::string socket = dir + "/tmux.sock";
  std::system(("tmux -S " + socket + " -f /dev/null new-session -d -x 80 -y 25 'sh " + script("tmux.ns") +
               "; sleep 5'")
                  .c_str());
  wait_for_file(dir + "/tmux.ns", 120);
  std::system(("tmux -S " + socket + " kill-server 2>/dev/null").c_str());
  const auto seconds = [&](const char* name) { return std::atof(read_file(dir + "/" + name).c_str()) / 1e9; };
  return {seconds("session.ns"), seconds("plain.ns"), seconds("tmux.ns")};
}

void throughput(const std::string& dir) {
  constexpr long kCharacters = 20L * 1000 * 1000;
  constexpr int kLine = 72;  // characters, and a newline
  const auto write_text = [&](const std::string& path, const std::vector<std::string>& alphabet) {
    std::ofstream out(path);
    std::string line;
    for (int i = 0; i < kLine; ++i) line += alphabet[static_cast<std::size_t>(i * 7) % alphabet.size()];
    line += '\n';
    for (long written = 0; written < kCharacters; written += kLine + 1) out << line;
  };
  std::vector<std::string> ascii, box;
  for (int i = 0; i < 90; ++i) ascii.emplace_back(1, static_cast<char>('!' + i));
  for (const char* c : {"─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "═", "║", "╔", "╗", "╚", "╝", "░", "▒",
                        "█"}) {
    box.emplace_back(c);
  }
  write_text(dir + "/ascii.txt", ascii);
  write_text(dir + "/box.txt", box);
  const CatSeconds a = cat_seconds(dir, dir + "/ascii.txt");
  const CatSeconds b = cat_seconds(dir, dir + "/box.txt");
  const auto line = [](const char* what, double megabytes, const CatSeconds& t) {
    std::printf("throughput: cat of 20 M %s characters (%.0f MB): session %.2f s (%.0f MB/s), plain terminal %.2f s "
                "(%.0f MB/s), tmux %.2f s (%.0f MB/s) (target: session no slower than tmux)\n",
                what, megabytes, t.session, megabytes / t.session, t.plain, megabytes / t.plain, t.tmux,
                megabytes / t.tmux);
  };
  line("ASCII", 20, a);
  line("box-drawing", 60, b);
  std::printf("throughput: box drawing against ASCII in the session: %.2fx the time (target <= 1.5x)\n",
              b.session / a.session);
}

// The latency of 50 keys to the reader inside the terminal that `command` makes on
// ours, in milliseconds.
std::vector<double> key_latencies(const std::string& keys, const std::vector<std::string>& command, bool in_session) {
  std::vector<double> latencies;
  OuterTerminal outer(command, in_session);
  wait_for_file(keys + ".ready", 30);
  for (int i = 0; i < 50; ++i) {
    const std::size_t before = read_file(keys).size();
    const long long sent = now_ns();
    outer.type('k');
    for (int wait = 0; wait < 20000 && read_file(keys).size() == before; ++wait) usleep(100);
    std::istringstream in(read_file(keys));
    long long arrived = 0, t;
    while (in >> t) arrived = t;
    latencies.push_back(static_cast<double>(arrived - sent) / 1e6);
    usleep(20000);
  }
  outer.type('q');
  return latencies;
}

void latency(const std::string& dir, const char* self) {
  const std::vector<double> session = key_latencies(dir + "/keys", {self, "--read-keys", dir + "/keys"}, true);
  const std::string reader = std::string(self) + " --read-keys " + dir + "/tmux-keys";
  const std::vector<double> tmux = key_latencies(
      dir + "/tmux-keys", {"tmux", "-S", dir + "/latency.sock", "-f", "/dev/null", "new-session", reader}, false);
  std::printf("latency: a key to the inside: median %.2f ms, worst %.2f ms of 50; through tmux median %.2f ms, "
              "worst %.2f ms (target: below tmux)\n",
              median(session), *std::max_element(session.begin(), session.end()), median(tmux),
              *std::max_element(tmux.begin(), tmux.end()));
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
