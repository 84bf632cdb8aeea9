// Prints what korvel-read's check list costs beside dialog's for the same items,
// on a pseudo-terminal as a person uses them: the time from the start to the
// first picture's last byte, and the time from a key (Down or Up) to the last byte of
// the picture it changes, with the bytes of each. A picture is taken as whole
// once nothing more has come for a while; the times run to its last byte, the
// quiet after it not counted. The two programs run in turn, round after round,
// so that a load from other programs falls on both alike; the figures are
// medians.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 25;
constexpr int kKeysPerRound = 20;
// How long a program may pause inside one picture.
constexpr int kStartQuietMs = 150;
constexpr int kKeyQuietMs = 40;

const std::vector<std::string> kItems = {"/home", "/etc", "/srv", "/var/www", "/opt",
                                         "/usr/local", "/root", "/boot", "/var/mail", "/var/lib"};

// A program on an 80x25 pseudo-terminal that the benchmark types into.
class PtyProgram {
 public:
  explicit PtyProgram(const std::vector<std::string>& argv) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("COLORTERM");
      unsetenv("NO_COLOR");
      unsetenv("KORVEL_SESSION");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  Clock::time_point started() const { return started_; }
  // Reads until nothing has come for `quiet_ms`; the time of the last byte read
  // (`since` when none came) and how many bytes came.
  Clock::time_point read_picture(int quiet_ms, Clock::time_point since, long& bytes) {
    Clock::time_point last = since;
    bytes = 0;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) return last;
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return last;
      last = Clock::now();
      bytes += n;
      // The last of the cursor-key mode's settings holds.
      const std::string sent(buffer, static_cast<std::size_t>(n));
      const std::size_t on = sent.rfind("\x1b[?1h"), off = sent.rfind("\x1b[?1l");
      if (on != std::string::npos || off != std::string::npos) {
        application_cursor_ = off == std::string::npos || (on != std::string::npos && on > off);
      }
    }
  }
  // What the terminal sends for Down or Up in the cursor-key mode the program set.
  std::string cursor_key(bool down) const {
    return std::string(application_cursor_ ? "\x1bO" : "\x1b[") + (down ? 'B' : 'A');
  }
  Clock::time_point type(const std::string& bytes) {
    const Clock::time_point now = Clock::now();
    if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
    return now;
  }

 private:
  Clock::time_point started_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool application_cursor_ = false;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
  std::vector<double> start_ms, start_bytes, key_ms, key_bytes;
};

void measure(const std::vector<std::string>& argv, Figures& figures) {
  PtyProgram program(argv);
  long bytes = 0;
  const Clock::time_point painted = program.read_picture(kStartQuietMs, program.started(), bytes);
  figures.start_ms.push_back(ms(painted - program.started()));
  figures.start_bytes.push_back(static_cast<double>(bytes));
  for (int i = 0; i < kKeysPerRound; ++i) {
    // Down and Up in turn: the bar moves at every key, without wrapping at an end.
    const Clock::time_point typed = program.type(program.cursor_key(i % 2 == 0));
    const Clock::time_point shown = program.read_picture(kKeyQuietMs, typed, bytes);
    figures.key_ms.push_back(ms(shown - typed));
    figures.key_bytes.push_back(static_cast<double>(bytes));
  }
  program.type("\x1b");
  program.read_picture(kStartQuietMs, Clock::now(), bytes);
}

void print(const char* name, const Figures& f) {
  std::printf("%-28s first picture %6.2f ms (%5.0f bytes), a key %5.2f ms (%4.0f bytes)\n", name,
              median(f.start_ms), median(f.start_bytes), median(f.key_ms), median(f.key_bytes));
}

}  // namespace

int main() {
  char pattern[] = "/tmp/korvel-read-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  setenv("KORVEL_SCREEN", (dir + "/display").c_str(), 1);
  std::vector<std::string> ours = {KORVEL_READ_BINARY, "checklist", "--on", "/etc", "30", "8", "7", "0", "1", "15"};
  std::vector<std::string> theirs = {"dialog", "--no-items", "--checklist", "Back up:", "16", "40", "10"};
  for (const std::string& item : kItems) {
    ours.push_back(item);
    theirs.push_back(item);
    theirs.push_back(item == "/etc" ? "on" : "off");
  }
  const bool have_dialog = std::system("command -v dialog >/dev/null 2>&1") == 0;
  Figures korvel_read, dialog;
  for (int round = 0; round < kRounds; ++round) {
    measure(ours, korvel_read);
    if (have_dialog) measure(theirs, dialog);
  }
  std::printf("a check list of %zu items on xterm-256color, medians of %d starts and %d keys (Down and Up in turn):\n",
              kItems.size(), kRounds, kRounds * kKeysPerRound);
  print("korvel-read checklist", korvel_read);
  if (have_dialog) {
    print("dialog --checklist", dialog);
    std::printf("korvel-read / dialog: first picture %.2f, a key %.2f\n",
                median(korvel_read.start_ms) / median(dialog.start_ms), median(korvel_read.key_ms) / median(dialog.key_ms));
  } else {
    std::puts("(dialog is not installed: its figures are missing)");
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
