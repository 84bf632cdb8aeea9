// The call's lease on the display: the display as the program holds it during one
// call, read from the display file under its lock at the start, let go around
// waits and child programs, and written back on every way the call ends. With a
// terminal it also owns what the terminal does in the call: the program's modes,
// the cursor taken from the terminal when a command needs to know where it is,
// and the painter that shows the display after every change that must be seen.
// Inside a session of korvel-session the session shows the display instead: the
// call marks where it takes the display and where it lets go, and paints nothing.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "display/display.h"
#include "display/display_host.h"
#include "display_file/display_file.h"
#include "session_protocol/session_protocol.h"
#include "terminal/painter.h"

namespace korvel {

class Keyboard;
class Terminal;

class DisplayLease : public DisplayHost {
 public:
  DisplayLease(DisplayFile& file, Display& display) : file_(file), display_(display) {}

  // The terminal and the keyboard of the call; either may be null. Before `begin`.
  void attach(Terminal* terminal, Keyboard* keyboard, PaintStyle style);
  // For a program that looks at the display or sets it up and paints nothing of its
  // own (korvel-screen): the terminal carries only the marks of a session, and its
  // modes are left as they were found. Before `begin`.
  void attach_for_marks(Terminal* terminal) {
    terminal_ = terminal;
    marks_only_ = true;
  }
  // The session the call seems to run in (see session_protocol/session_client.h). Before `begin`.
  void attach_session(const SessionIdentity& session) { session_ = session; }
  // The session answered: the call works inside it.
  bool in_session() const { return in_session_; }

  // Takes the lock and reads the display; on a terminal in the foreground, takes
  // the program's modes. False when the display was not taken: the file holds
  // something else or cannot be read (`error()` says so), an end signal came while
  // the lock was awaited, or (`busy()`) another process held the lock for longer
  // than the file's lock bound. A lease with no terminal attached (korvel-session's
  // own, which shows the display itself) only takes the display and gives it back.
  bool begin();
  // The last `begin` found the lock held elsewhere beyond the file's bound: the
  // display was not read, and may be taken again later.
  bool busy() const { return busy_; }
  void show() override;
  // A stop that comes while the display is held is taken once it has been
  // written back and let go, here, in `finish` and `let_go` (see `take_asked_stop`).
  void release() override;
  void reacquire() override;
  void take_asked_stop() override;
  void set_interrupt_keys(bool on) override;
  void before_child() override;
  void after_child() override;
  // The first use of the cursor's position while the display's cursor is not known
  // to be the terminal's asks the terminal where its cursor is; once a command has
  // placed the cursor, the terminal is asked nothing.
  void cursor_read() override;
  void cursor_placed() override { cursor_ours_ = true; }
  // The mode goes to the terminal with the next paint (inside a session, to the
  // session, which passes it on as for any program); the terminal's held modes
  // put it back on every way out and around a stop.
  void report_mouse(bool on) override { ask_input_modes(on, pastes_bracketed_); }
  void bracket_pastes(bool on) override { ask_input_modes(mouse_reported_, on); }
  // A cursor report would be asked for: the display is painted on a terminal that
  // is not taken as silent, or whose silence has lasted long enough to ask again.
  // The call then decides whether to ask at all.
  bool would_ask_for_cursor() const;
  // Keeps the keys not taken, shows the display, writes it back, lets go and puts
  // the terminal's modes back; a display not taken back after a release leaves the
  // terminal (inside a session, the session's display) with the colours and the
  // cursor the call found. False, with `error()` set, when the display could not
  // be written back.
  bool finish();
  // Lets go of the display without writing it back: looking at it changed nothing.
  void let_go();
  // Asks the session to paint the whole outer terminal again, once the display is
  // its own again (after the lease let go); outside a session, nothing.
  void mark_repaint();

  const std::string& error() const { return error_; }

 private:
  bool paints() const;
  Painter& painter();
  bool takes_modes() const { return terminal_ != nullptr && !marks_only_; }
  void write_back_and_unlock();
  void assume_shown();
  void unlock_display();
  void stop_and_take_back();
  void take_cursor_from_terminal();
  // A cursor report that got no answer in time is waited for a little longer, so
  // that its answer, when it comes late, reaches neither the shell nor a child as
  // typing; what the terminal showed is noted in the display.
  void settle_late_cursor_report();
  // Marks the barrier and waits for the session's answer; without one in time the
  // call goes on as an ordinary call.
  void pass_barrier();
  void mark_release();
  // What the terminal is left with when the call ends: the shell's colours and the
  // cursor's visibility as the call found it.
  std::string way_out_sequence() const;
  // The terminal's input modes the call asks for, both in the one pair of held
  // modes; the change goes with the next paint.
  void ask_input_modes(bool mouse, bool pastes);

  DisplayFile& file_;
  Display& display_;
  Terminal* terminal_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  // Made when the call first paints or learns what the terminal shows, so that a
  // call that paints nothing (TERM=dumb) neither builds nor touches it, nor its
  // room (11 KB, which would stand between the lease's fields).
  PaintStyle style_{};
  std::unique_ptr<Painter> painter_;
  bool marks_only_ = false;
  bool held_ = false;
  // The display was taken by `begin`, its cursor then shown or hidden.
  bool taken_ = false;
  bool cursor_found_visible_ = true;
  // A stop came while the display was held: taken once it has been let go.
  bool stop_owed_ = false;
  bool busy_ = false;
  std::optional<SessionIdentity> session_;
  bool in_session_ = false;
  // The display's cursor is where the terminal's cursor is to be: asked for, or
  // placed by a command. Until then painting leaves the terminal's cursor where it is.
  bool cursor_ours_ = false;
  // Modes of the terminal's own to send before the next paint's cells.
  std::string modes_to_send_;
  bool mouse_reported_ = false;
  bool pastes_bracketed_ = false;
  // A cursor report asked at `report_asked_` is still unanswered; its answer is
  // waited for until `late_report_until_`.
  bool report_owed_ = false;
  std::chrono::steady_clock::time_point report_asked_{};
  std::chrono::steady_clock::time_point late_report_until_{};
  std::string error_;
};

}  // namespace korvel
