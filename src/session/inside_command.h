// The life of the command on the session's inside as the session host sees it:
// its end, the signals to the session passed on to it, and its hangup when the
// session ends otherwise. The handlers for a child that ends and a terminal that
// changes size are installed, and those signals blocked with the end signals
// outside the host's wait, on construction: before the command is started, so
// that no end of it is missed.
#pragma once

#include <chrono>
#include <csignal>

#include "session/pseudo_terminal.h"

namespace korvel {

class InsideCommand {
 public:
  using Clock = std::chrono::steady_clock;

  explicit InsideCommand(PseudoTerminal& inside);
  ~InsideCommand();
  InsideCommand(const InsideCommand&) = delete;
  InsideCommand& operator=(const InsideCommand&) = delete;

  // The signals let in while the host waits.
  const sigset_t& wait_mask() const { return loop_mask_; }
  // Takes the signals that came; true when the outer terminal is to be painted
  // whole again (its size changed, or the session was continued after a stop).
  bool handle_signals(Clock::time_point now);
  // The inside is hung up, as a terminal that goes away hangs up its programs;
  // what still runs there after a grace is killed.
  void hang_up(Clock::time_point now);
  // Kills what still runs after a hangup once its grace is over.
  void kill_when_due(Clock::time_point now);
  Clock::time_point kill_at() const { return kill_at_; }

  // Whether the session is to end: the command ended, or a signal ended the session.
  bool over() const { return done_ || end_signal_ != 0; }
  // The command's exit status, as a shell shows it.
  int status() const { return status_; }
  // The signal that ended the session, or 0.
  int end_signal() const { return end_signal_; }

 private:
  void pass_on(int number, Clock::time_point now);
  void reap();

  PseudoTerminal& inside_;
  sigset_t loop_mask_{};
  bool done_ = false;
  int status_ = 0;
  int end_signal_ = 0;
  Clock::time_point kill_at_ = Clock::time_point::max();
};

}  // namespace korvel
