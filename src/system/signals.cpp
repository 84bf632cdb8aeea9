// The signal handlers; see signals.h.
#include "system/signals.h"

#include <cerrno>
#include <poll.h>
#include <sys/resource.h>

namespace korvel {
namespace {

// The signals sent to the program whose default ends it; the real-time signals,
// which do too, are added to these.
constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                               SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT, SIGIO};
// The faults: the program cannot go on after them.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS};
constexpr std::size_t kFaultCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

volatile std::sig_atomic_t noted_signal = 0;
WayOutHandlers way_out{};
// How each fault was handled before (the system's default, or a sanitizer's
// report): put back once the terminal is.
struct sigaction fault_before[kFaultCount];

template <typename Each>
void for_each_end_signal(Each each) {
  for (int number : kEndSignals) each(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) each(number);
}

void note_signal(int number) {
  if (noted_signal == 0) noted_signal = number;
}

bool ignored_at_start(int number) {
  struct sigaction current {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void on_stop(int) {
  const int saved_errno = errno;
  if (way_out.before_stop != nullptr) way_out.before_stop();
  // Stop for real, with the default action, then come back here.
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  install_signal_handler(SIGTSTP, on_stop);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (way_out.after_continue != nullptr) way_out.after_continue();
  errno = saved_errno;
}

void on_fault(int number, siginfo_t* info, void*) {
  if (way_out.before_fault != nullptr) way_out.before_fault();
  for (std::size_t i = 0; i < kFaultCount; ++i) {
    if (kFaultSignals[i] == number) sigaction(number, &fault_before[i], nullptr);
  }
  // A fault of the processor comes again when its instruction is tried again on
  // the return; any other is raised again, and comes once the handler returns.
  const bool comes_again = number != SIGTRAP && number != SIGABRT && number != SIGSYS && info != nullptr &&
                           info->si_code > 0 && info->si_code != SI_KERNEL;
  if (!comes_again) raise(number);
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

void install_signal_handlers(WayOutHandlers handlers) {
  way_out = handlers;
  for_each_end_signal([](int number) {
    if (!ignored_at_start(number)) install_signal_handler(number, note_signal);
  });
  for (std::size_t i = 0; i < kFaultCount; ++i) {
    if (sigaction(kFaultSignals[i], nullptr, &fault_before[i]) != 0 || fault_before[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(kFaultSignals[i], &action, nullptr);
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

void add_end_signals(sigset_t& set) {
  for_each_end_signal([&set](int number) { sigaddset(&set, number); });
}

void block_end_signals(sigset_t& previous) {
  sigset_t block;
  sigemptyset(&block);
  add_end_signals(block);
  sigprocmask(SIG_BLOCK, &block, &previous);
}

void restore_signal_mask(const sigset_t& previous) { sigprocmask(SIG_SETMASK, &previous, nullptr); }

void sleep_until_signalled(std::chrono::steady_clock::time_point end) {
  sigset_t previous;
  block_end_signals(previous);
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
    const timespec wait{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    ready = ppoll(&p, 1, timeout_ms < 0 ? nullptr : &wait, &previous);
    if (ready < 0 && errno == EINTR) ready = 0;
  }
  restore_signal_mask(previous);
  return ready;
}

void end_by_pending_signal() { end_by_signal(noted_signal); }

void end_by_signal(int number) {
  if (number == 0) return;
  if (number == SIGQUIT || number == SIGXCPU || number == SIGXFSZ) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  signal(number, SIG_DFL);
  sigset_t end;
  sigemptyset(&end);
  sigaddset(&end, number);
  sigprocmask(SIG_UNBLOCK, &end, nullptr);
  raise(number);
}

}  // namespace korvel
