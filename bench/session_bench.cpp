// Prints what korvel-session costs, with the targets beside the figures. This
// program is the outer terminal itself (a pseudo-terminal whose output it reads
// and drops), so that the figures are the session's own:
//   calls       slices of 50 calls of `korvel 'XY(1,1)'` inside, each beside a
//               slice of 50 starts of /bin/true inside, interleaved; the median
//               of the slices' ratios (target: at most 1.2 times)
//   throughput  `cat` of 20 MB of each kind of output inside (ASCII, colour-heavy
//               text, box drawing: 20 million characters of three bytes each, the
//               recordings of full-screen programs), beside the same `cat` on a
//               plain terminal (our pseudo-terminal alone, drained by our
//               reader), in interleaved rounds, and once in a tmux pane (targets:
//               at least 0.9 times the plain terminal's speed for every kind;
//               box drawing at most 1.5 times the time of ASCII in the session)
//   latency     a key written to the outer terminal until a program inside has
//               read it, the inside idle, beside the same through tmux attached
//               to the same kind of terminal (target: below tmux's)
// Usage: session_bench [--session KORVEL-SESSION] [--rounds N] [calls]
// [throughput] [latency]: the parts named (else all), with another build's
// korvel-session (to set two builds side by side), in N rounds (5).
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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "output_floods.h"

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

// The korvel-session measured: this build's, or another given with --session.
std::string session_binary = KORVEL_SESSION_BINARY;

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
      if (in_session) argv.push_back(const_cast<char*>(session_binary.c_str()));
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

// How far single rounds lie apart: the lowest and the highest, and the middle
// half of them (from the first quartile to the third), as "0.71-1.02 (middle
// half 0.85-0.93)".
std::string spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t last = values.size() - 1;
  char text[96];
  std::snprintf(text, sizeof text, "%.2f-%.2f (middle half %.2f-%.2f)", values.front(), values.back(),
                values[last / 4], values[last - last / 4]);
  return text;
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

// Seconds for `cat` of `file` inside a terminal: in the session (`session` the
// binary), on a plain terminal (our pseudo-terminal alone, drained by our reader)
// or in a tmux pane. Echo is off, so that the session's answers to a query in the
// output come back to no one as text.
double cat_seconds(const std::string& dir, const std::string& file, const std::string& where) {
  const std::string result = dir + "/" + where + ".ns";
  std::remove(result.c_str());
  std::ofstream(dir + "/cat.sh") << "stty -echo; a=$(date +%s%N); cat " << file << "; b=$(date +%s%N); echo $((b-a)) > "
                                 << result << "\n";
  if (where == "tmux") {
    // A socket of its own each time: a server just told to end may still hold the last.
    const std::string socket = dir + "/tmux-" + file.substr(file.rfind('/') + 1) + ".sock";
    if (std::system(("tmux -S " + socket + " -f /dev/null new-session -d -x 80 -y 25 'sh " + dir + "/cat.sh; sleep 5'")
                        .c_str()) == 0) {
      wait_for_file(result, 120);
    }
    if (std::system(("tmux -S " + socket + " kill-server 2>/dev/null").c_str()) != 0) {
      // A server that has already ended needs no ending.
    }
  } else {
    OuterTerminal outer({"/bin/sh", dir + "/cat.sh"}, where == "session");
  }
  return std::atof(read_file(result).c_str()) / 1e9;
}

// Each kind of output in the session and on a plain terminal, in rounds that
// alternate which goes first, so that a machine busy with other work weighs on
// both alike; the figures are the rounds' medians. tmux once, for comparison.
void throughput(const std::string& dir, int rounds) {
  constexpr long kAmount = 20L * 1000 * 1000;
  const std::vector<bench::Flood> floods = {bench::ascii_flood(kAmount), bench::colour_flood(kAmount),
                                            bench::box_flood(kAmount),
                                            bench::recordings_flood(KORVEL_SOURCE_DIR "/tests/data/recordings", kAmount)};
  std::vector<std::string> files;
  for (const bench::Flood& flood : floods) {
    files.push_back(dir + "/" + std::to_string(files.size()) + ".txt");
    std::ofstream(files.back(), std::ios::binary) << flood.bytes;
  }
  std::vector<std::vector<double>> in_session(floods.size()), plain(floods.size()), speed(floods.size());
  std::vector<double> box_against_ascii, plain_box_against_ascii;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < floods.size(); ++i) {
      double s, p;
      if (round % 2 == 0) {
        s = cat_seconds(dir, files[i], "session");
        p = cat_seconds(dir, files[i], "plain");
      } else {
        p = cat_seconds(dir, files[i], "plain");
        s = cat_seconds(dir, files[i], "session");
      }
      in_session[i].push_back(s);
      plain[i].push_back(p);
      speed[i].push_back(p / s);
    }
    // Per character: the box-drawing and ASCII floods hold as many.
    box_against_ascii.push_back(in_session[2].back() / in_session[0].back());
    plain_box_against_ascii.push_back(plain[2].back() / plain[0].back());
  }
  for (std::size_t i = 0; i < floods.size(); ++i) {
    const double megabytes = static_cast<double>(floods[i].bytes.size()) / 1e6;
    const double tmux = cat_seconds(dir, files[i], "tmux");
    char tmux_figure[64] = "tmux did not finish";
    if (tmux > 0) std::snprintf(tmux_figure, sizeof tmux_figure, "tmux %.2f s (%.0f MB/s)", tmux, megabytes / tmux);
    std::printf("throughput: cat of %.0f MB of %s text: session %.3f s (%.0f MB/s; rounds %s s), plain terminal "
                "%.3f s (%.0f MB/s; rounds %s s), medians of %d rounds; the session at %.2fx the plain terminal's "
                "speed, the median round (rounds %s; target >= 0.9x); %s\n",
                megabytes, floods[i].name, median(in_session[i]), megabytes / median(in_session[i]),
                spread(in_session[i]).c_str(), median(plain[i]), megabytes / median(plain[i]),
                spread(plain[i]).c_str(), rounds, median(speed[i]), spread(speed[i]).c_str(), tmux_figure);
  }
  std::printf("throughput: box drawing against as many ASCII characters in the session: %.2fx the time, the median "
              "round (rounds %s; target <= 1.5x); on the plain terminal %.2fx (rounds %s)\n",
              median(box_against_ascii), spread(box_against_ascii).c_str(), median(plain_box_against_ascii),
              spread(plain_box_against_ascii).c_str());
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
  std::vector<std::string> parts;
  int rounds = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--session" && i + 1 < argc) {
      session_binary = argv[++i];
    } else if (word == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (word == "calls" || word == "throughput" || word == "latency") {
      parts.push_back(word);
    } else {
      std::fprintf(stderr, "usage: session_bench [--session KORVEL-SESSION] [--rounds N] [calls] [throughput] "
                           "[latency]\n");
      return 2;
    }
  }
  const auto wanted = [&parts](const char* part) {
    return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  char pattern[] = "/tmp/korvel-session-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  if (wanted("calls")) calls(dir);
  if (wanted("throughput")) throughput(dir, rounds);
  if (wanted("latency")) latency(dir, argv[0]);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
