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
volatile std::sig_atomic_t noted_count = 0;
volatile std::sig_atomic_t stops_held = 0;
volatile std::sig_atomic_t stop_asked = 0;
volatile std::sig_atomic_t continue_count = 0;
WayOutHandlers way_out{};
// Set while the handlers are deferred: the end signals are held, and this is the
// mask to put back once the handlers are in place.
bool handlers_deferred = false;
sigset_t mask_before_deferring;
// How each fault was handled before (the system's default, or a sanitizer's
// report): put back once the terminal is.
struct sigaction fault_before[kFaultCount];

template <typename Each>
void for_each_end_signal(Each each) {
  for (int number : kEndSignals) each(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) each(number);
}

// The end signals as a set, to hold or to let through.
sigset_t end_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  add_end_signals(set);
  return set;
}

void note_signal(int number) {
  if (noted_signal == 0) noted_signal = number;
  noted_count = noted_count + 1;
}

// Gives `number` the handling `action` and keeps what it had in `before`, unless
// the program was started with the signal ignored (nohup): that is put back and
// stays. One call for each signal in the usual case, as every call of korvel
// starts here. The end signals are blocked meanwhile, so that one arriving before
// its ignoring is put back is discarded with it rather than noted.
void take_unless_ignored(int number, const struct sigaction& action, struct sigaction* before = nullptr) {
  struct sigaction previous {};
  if (sigaction(number, &action, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) sigaction(number, &previous, nullptr);
  if (before != nullptr) *before = previous;
}

struct sigaction plain_action(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress must return and see the signal.
  action.sa_flags = 0;
  return action;
}

void on_stop(int);

// Stops for real, with the default action, and comes back here once continued;
// from the stop's handler or from the program itself, so it makes only calls that
// are safe in a signal handler.
void stop_with_default_action() {
  if (way_out.before_stop != nullptr) way_out.before_stop();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  install_signal_handler(SIGTSTP, on_stop);
}

void on_stop(int) {
  // Held: the program stops once it has let go of the display.
  if (stops_held) {
    stop_asked = 1;
    return;
  }
  const int saved_errno = errno;
  stop_with_default_action();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  continue_count = continue_count + 1;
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

// Sleeps until `end` or `done()`, with the signals of `block` held while they are
// looked at and let through only in the sleep itself, so that none can slip in
// between.
template <typename Done>
void sleep_until(std::chrono::steady_clock::time_point end, const sigset_t& block, Done done) {
  take_signal_handlers();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &block, &previous);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    ppoll(nullptr, 0, &wait, &previous);
  }
  restore_signal_mask(previous);
}

}  // namespace

void install_signal_handler(int number, void (*handler)(int)) {
  const struct sigaction action = plain_action(handler);
  sigaction(number, &action, nullptr);
}

void install_signal_handlers(WayOutHandlers handlers) {
  way_out = handlers;
  sigset_t previous;
  block_end_signals(previous);
  const struct sigaction noting = plain_action(note_signal);
  for_each_end_signal([&noting](int number) { take_unless_ignored(number, noting); });
  struct sigaction fault {};
  fault.sa_sigaction = on_fault;
  sigemptyset(&fault.sa_mask);
  fault.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < kFaultCount; ++i) take_unless_ignored(kFaultSignals[i], fault, &fault_before[i]);
  take_unless_ignored(SIGTSTP, plain_action(on_stop));
  install_signal_handler(SIGCONT, on_continue);
  restore_signal_mask(previous);
}

void defer_signal_handlers(WayOutHandlers handlers) {
  way_out = handlers;
  block_end_signals(mask_before_deferring);
  handlers_deferred = true;
}

void take_signal_handlers() {
  if (!handlers_deferred) return;
  handlers_deferred = false;
  install_signal_handlers(way_out);
  // A signal held meanwhile comes now, and is noted.
  restore_signal_mask(mask_before_deferring);
}

int pending_signal() { return noted_signal; }

int end_signals_noted() { return noted_count; }

int take_pending_signal() {
  const int number = noted_signal;
  noted_signal = 0;
  noted_count = 0;
  return number;
}

void add_end_signals(sigset_t& set) {
  for_each_end_signal([&set](int number) { sigaddset(&set, number); });
}

void block_end_signals(sigset_t& previous) {
  const sigset_t block = end_signal_set();
  sigprocmask(SIG_BLOCK, &block, &previous);
}

void restore_signal_mask(const sigset_t& previous) { sigprocmask(SIG_SETMASK, &previous, nullptr); }

void sleep_until_signalled(std::chrono::steady_clock::time_point end) {
  sleep_until(end, end_signal_set(), [] { return pending_signal() != 0; });
}

void sleep_until_second_signal(std::chrono::steady_clock::time_point end) {
  sleep_until(end, end_signal_set(), [] { return noted_count > 1; });
}

bool sleep_until_signalled_or_continued(std::chrono::steady_clock::time_point end) {
  // The continue is held back too, so that one that comes between the look at
  // the count and the sleep ends the sleep at once.
  sigset_t block = end_signal_set();
  sigaddset(&block, SIGCONT);
  const int seen = continue_count;
  sleep_until(end, block, [seen] { return pending_signal() != 0 || continue_count != seen; });
  return continue_count != seen;
}

int poll_until_signalled(int fd, int timeout_ms) {
  take_signal_handlers();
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

void hold_stops() { stops_held = 1; }

bool release_stops() {
  stops_held = 0;
  const bool asked = stop_asked != 0;
  stop_asked = 0;
  return asked;
}

bool stop_noted() { return stop_asked != 0; }

void stop_now() { stop_with_default_action(); }

int continues() { return continue_count; }

void end_by_pending_signal() {
  if (handlers_deferred) {
    // The first end signal held since the start, if one came; one the program was
    // started with blocked stays as it was.
    sigset_t held;
    sigemptyset(&held);
    sigpending(&held);
    int first = 0;
    for_each_end_signal([&held, &first](int number) {
      if (first == 0 && sigismember(&held, number) == 1 && sigismember(&mask_before_deferring, number) == 0) {
        first = number;
      }
    });
    end_by_signal(first);
    return;
  }
  end_by_signal(noted_signal);
}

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
