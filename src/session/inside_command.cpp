// The inside's command, its signals and its end; see inside_command.h.
#include "session/inside_command.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "system/signals.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

// How long the inside has after a hangup before it is killed.
constexpr auto kHangupGrace = std::chrono::seconds(2);

volatile std::sig_atomic_t child_ended = 0;
volatile std::sig_atomic_t size_changed = 0;

void note_child(int) { child_ended = 1; }
void note_size(int) { size_changed = 1; }

}  // namespace

InsideCommand::InsideCommand(PseudoTerminal& inside) : inside_(inside) {
  install_signal_handler(SIGCHLD, note_child);
  install_signal_handler(SIGWINCH, note_size);
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigaddset(&block, SIGWINCH);
  add_end_signals(block);
  sigprocmask(SIG_BLOCK, &block, &loop_mask_);
}

InsideCommand::~InsideCommand() { sigprocmask(SIG_SETMASK, &loop_mask_, nullptr); }

// The first end signal since the last look is passed on (the handler keeps one);
// one that is not for the inside ends the session, whose end hangs it up.
bool InsideCommand::handle_signals(Clock::time_point now) {
  if (const int number = take_pending_signal()) {
    if (number == SIGINT || number == SIGQUIT || number == SIGTERM || number == SIGHUP) {
      pass_on(number, now);
    } else {
      end_signal_ = number;
      hang_up(now);
    }
  }
  if (child_ended) {
    child_ended = 0;
    reap();
  }
  if (!size_changed && !terminal_take_continued()) return false;
  size_changed = 0;
  return true;
}

// Signals to the session are for the programs inside: an interrupt or quit goes to
// the inside's foreground programs as the keys would; a termination or hangup
// hangs the inside up, as a terminal that goes away does.
void InsideCommand::pass_on(int number, Clock::time_point now) {
  const pid_t foreground = tcgetpgrp(inside_.master());
  if (foreground > 0) kill(-foreground, number);
  if (number == SIGINT || number == SIGQUIT) return;
  hang_up(now);
}

void InsideCommand::hang_up(Clock::time_point now) {
  kill(-inside_.child(), SIGHUP);
  kill(-inside_.child(), SIGCONT);
  if (kill_at_ == Clock::time_point::max()) kill_at_ = now + kHangupGrace;
}

void InsideCommand::kill_when_due(Clock::time_point now) {
  if (now < kill_at_) return;
  kill(-inside_.child(), SIGKILL);
  kill_at_ = Clock::time_point::max();
}

void InsideCommand::reap() {
  int status = 0;
  pid_t got;
  do {
    got = waitpid(inside_.child(), &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == inside_.child()) {
    done_ = true;
    status_ = exit_status_of(status);
  }
}

}  // namespace korvel
