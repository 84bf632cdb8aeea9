// The signal handlers; see signals.h.
#include "system/signals.h"

#include <cerrno>
#include <poll.h>
#include <sys/resource.h>

namespace korvel {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Written by the handler and read by ordinary code, hence volatile sig_atomic_t; 0 means that no
// end signal is noted.
volatile std::sig_atomic_t noted_signal = 0;
StopHandlers stop_handlers{};

void note_signal(int number) {
  // The first signal is kept: once TERM is noted, a later INT changes nothing until
  // `take_pending_signal` clears the note.
  if (noted_signal == 0) noted_signal = number;
}

bool ignored_at_start(int number) {
  struct sigaction current {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void on_stop(int) {
  // The hook and the calls below may change errno under the code that was interrupted, which may
  // be about to read it.
  const int saved_errno = errno;
  if (stop_handlers.before_stop != nullptr) stop_handlers.before_stop();
  // Stop for real, with the default action, then come back here.
  signal(SIGTSTP, SIG_DFL);
  // SIGTSTP is blocked while its own handler runs, so without unblocking it the raise would stay
  // pending and the stop would come too late.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Reached after the program is continued. Without it the default action would stay, and the next
  // stop would skip `before_stop`.
  install_signal_handler(SIGTSTP, on_stop);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (stop_handlers.after_continue != nullptr) stop_handlers.after_continue();
  errno = saved_errno;
}

}  // namespace

void install_signal_handler(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress must return and see the signal.
  action.sa_flags = 0;
  sigaction(number, &action, nullptr);
}

void install_signal_handlers(StopHandlers stop) {
  stop_handlers = stop;
  for (int number : kEndSignals) {
    if (!ignored_at_start(number)) install_signal_handler(number, note_signal);
  }
  if (!ignored_at_start(SIGTSTP)) install_signal_handler(SIGTSTP, on_stop);
  install_signal_handler(SIGCONT, on_continue);
}

int pending_signal() { return noted_signal; }

int take_pending_signal() {
  const int number = noted_signal;
  noted_signal = 0;
  return number;
}

void block_end_signals(sigset_t& previous) {
  sigset_t block;
  sigemptyset(&block);
  for (int number : kEndSignals) sigaddset(&block, number);
  sigprocmask(SIG_BLOCK, &block, &previous);
}

void restore_signal_mask(const sigset_t& previous) { sigprocmask(SIG_SETMASK, &previous, nullptr); }

void sleep_until_signalled(std::chrono::steady_clock::time_point end) {
  sigset_t previous;
  block_end_signals(previous);
  // Other signals, such as SIGCONT, also end ppoll, so the wait goes round again with the time
  // left to the fixed `end`.
  while (pending_signal() == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    ppoll(nullptr, 0, &wait, &previous);
  }
  restore_signal_mask(previous);
}

int poll_until_signalled(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  sigset_t previous;
  block_end_signals(previous);
  int ready = 0;
  if (pending_signal() == 0) {
    // 1500 ms becomes 1 s and 500000000 ns; a negative timeout passes no timespec at all.
    const timespec wait{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    ready = ppoll(&p, 1, timeout_ms < 0 ? nullptr : &wait, &previous);
    if (ready < 0 && errno == EINTR) ready = 0;
  }
  restore_signal_mask(previous);
  return ready;
}

void end_by_pending_signal() {
  const int number = noted_signal;
  if (number == 0) return;
  if (number == SIGQUIT) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  signal(number, SIG_DFL);
  sigset_t end;
  // With the signal still blocked, raise would only leave it pending and this function would
  // return.
  sigemptyset(&end);
  sigaddset(&end, number);
  sigprocmask(SIG_UNBLOCK, &end, nullptr);
  raise(number);
}

}  // namespace korvel
