// A terminal for the benchmarks: runs a program on a new 80x25 pseudo-terminal,
// collects every byte it sends there, and answers each cursor report it asks for
// after a set delay, as a terminal at the end of a slow link does. Shared by the
// benchmarks that count bytes and time round trips.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct PtyResult {
  std::string output;  // what the program sent to the terminal
  double seconds = 0;
  int queries = 0;  // cursor reports asked for
};

struct PtyOptions {
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  int answer_delay_ms = 0;
  // When more than 0: the program is ended once it has sent nothing for this long
  // (for programs that wait for a key once they have drawn their screen).
  int idle_ms = 0;
};

inline PtyResult run_on_pty(const std::vector<std::string>& argv, const PtyOptions& options) {
  using Clock = std::chrono::steady_clock;
  PtyResult result;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const auto start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return result;
  if (pid == 0) {
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    unsetenv("KORVEL_SESSION");
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("COMSPEC", "/bin/sh", 1);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  std::vector<Clock::time_point> answers_due;
  std::size_t scanned = 0;
  auto last_output = Clock::now();
  bool ended = false;
  while (!ended) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1) > 0) {
      char buffer[8192];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
        last_output = Clock::now();
      } else {
        ended = true;  // the program and everything it started have let go of the terminal
      }
    }
    for (std::size_t at = result.output.find("\x1b[6n", scanned); at != std::string::npos;
         at = result.output.find("\x1b[6n", at + 1)) {
      ++result.queries;
      answers_due.push_back(Clock::now() + std::chrono::milliseconds(options.answer_delay_ms));
      scanned = at + 1;
    }
    while (!answers_due.empty() && Clock::now() >= answers_due.front()) {
      if (write(master, "\x1b[1;1R", 6) < 0) break;
      answers_due.erase(answers_due.begin());
    }
    if (options.idle_ms > 0 && Clock::now() - last_output > std::chrono::milliseconds(options.idle_ms)) {
      kill(pid, SIGTERM);
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // Whatever is still on its way is read before the end.
      for (;;) {
        pollfd q{master, POLLIN, 0};
        char buffer[8192];
        if (poll(&q, 1, 20) <= 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
      }
      result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      close(master);
      return result;
    }
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return result;
}

}  // namespace bench
