// Prints what korvel-read's gauge costs beside dialog's gauge fed the same lines,
// on a pseudo-terminal: a flood of 1,000 percentages from a file, taken as fast
// as they come, and a thousand a second for a second from a pipe, as a copy loop
// writes them (dialog takes about 10 ms a line whatever comes, so it lags). For each, the processor time the program took (user and
// system), the bytes it sent to the terminal and the time to its end. The two
// programs run in turn, round after round, so that a load from other programs
// falls on both alike; the figures are medians.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pty_run.h"

namespace {

constexpr int kFloodLines = 1000;
constexpr int kPacedLines = 1000;  // one a millisecond
constexpr int kFloodRounds = 3;
constexpr int kPacedRounds = 2;

struct Figures {
  std::vector<double> cpu_ms, bytes, wall_ms;
};

double children_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs `command` (its standard input redirected by the command itself) on a
// pseudo-terminal while `feed` runs beside it.
void measure(const std::string& command, const std::function<void()>& feed, Figures& figures) {
  const double before = children_cpu_ms();
  std::thread feeder(feed);
  const bench::PtyResult result = bench::run_on_pty({"/bin/sh", "-c", command}, {});
  feeder.join();
  figures.cpu_ms.push_back(children_cpu_ms() - before);
  figures.bytes.push_back(static_cast<double>(result.output.size()));
  figures.wall_ms.push_back(result.seconds * 1000);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void print(const char* name, const Figures& f) {
  std::printf("  %-22s %8.1f ms of processor, %8.0f bytes, %8.1f ms to the end\n", name, median(f.cpu_ms),
              median(f.bytes), median(f.wall_ms));
}

std::string percent_line(int i) { return std::to_string(i % 101) + "\n"; }

}  // namespace

int main() {
  char pattern[] = "/tmp/korvel-gauge-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  setenv("KORVEL_SCREEN", (dir + "/display").c_str(), 1);
  setenv("TERM", "xterm-256color", 1);
  const std::string flood = dir + "/flood", pipe = dir + "/pipe";
  {
    std::ofstream out(flood);
    for (int i = 0; i < kFloodLines; ++i) out << percent_line(i);
    out << "100\n";
  }
  mkfifo(pipe.c_str(), 0600);
  const std::string ours = std::string(KORVEL_READ_BINARY) + " gauge 11 12 60 1 14";
  const std::string theirs = "dialog --gauge Copying 7 64 0";
  const bool have_dialog = std::system("command -v dialog >/dev/null 2>&1") == 0;
  const auto nothing = [] {};
  // Writes a line a millisecond into the pipe, each in a write of its own.
  const auto paced = [&pipe] {
    const int fd = open(pipe.c_str(), O_WRONLY);
    if (fd < 0) return;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i <= kPacedLines; ++i) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(i));
      const std::string line = i == kPacedLines ? "100\n" : percent_line(i);
      if (write(fd, line.data(), line.size()) < 0) break;
    }
    close(fd);
  };
  Figures our_flood, their_flood, our_paced, their_paced;
  for (int round = 0; round < kFloodRounds; ++round) {
    measure("exec " + ours + " < " + flood, nothing, our_flood);
    if (have_dialog) measure("exec " + theirs + " < " + flood, nothing, their_flood);
  }
  for (int round = 0; round < kPacedRounds; ++round) {
    measure("exec " + ours + " < " + pipe, paced, our_paced);
    if (have_dialog) measure("exec " + theirs + " < " + pipe, paced, their_paced);
  }
  std::printf("a gauge 60 cells wide on xterm-256color, fed %d lines at once (medians of %d):\n", kFloodLines,
              kFloodRounds);
  print("korvel-read gauge", our_flood);
  if (have_dialog) print("dialog --gauge", their_flood);
  std::printf("fed a line a millisecond for %d lines (medians of %d):\n", kPacedLines, kPacedRounds);
  print("korvel-read gauge", our_paced);
  if (have_dialog) {
    print("dialog --gauge", their_paced);
    std::printf("korvel-read / dialog, processor time: %.2f at once, %.2f a line a millisecond\n",
                median(our_flood.cpu_ms) / median(their_flood.cpu_ms),
                median(our_paced.cpu_ms) / median(their_paced.cpu_ms));
  } else {
    std::puts("(dialog is not installed: its figures are missing)");
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
