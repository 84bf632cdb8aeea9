// Holding the display during a call; see display_lease.h.
#include "machine/display_lease.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "machine/cursor_reports.h"
#include "session_protocol/session_client.h"
#include "system/signals.h"
#include "terminal/keyboard.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

// The silence of a terminal is timed by the system's clock: the display outlasts
// the process (a display file named with KORVEL_SCREEN even a reboot).
std::int64_t wall_clock_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

void DisplayLease::attach(Terminal* terminal, Keyboard* keyboard, PaintStyle style) {
  terminal_ = terminal;
  keyboard_ = keyboard;
  style_ = style;
}

Painter& DisplayLease::painter() {
  if (!painter_) painter_ = std::make_unique<Painter>(style_);
  return *painter_;
}

bool DisplayLease::paints() const { return !in_session_ && takes_modes() && terminal_->paints(); }

bool DisplayLease::begin() {
  if (session_ && terminal_ != nullptr) pass_barrier();
  const DisplayFile::Taken taken = file_.lock_and_read(display_.state());
  if (taken == DisplayFile::Taken::kRefused) error_ = file_.error();
  busy_ = taken == DisplayFile::Taken::kBusy;
  if (taken != DisplayFile::Taken::kRead) {
    // Nothing was read or will be written: the session goes on with its display,
    // and the terminal is left as it was found.
    mark_release();
    if (takes_modes()) terminal_->put_back_modes();
    return false;
  }
  held_ = true;
  taken_ = true;
  if (takes_modes()) terminal_->take_modes(display_.state().break_check);
  cursor_found_visible_ = display_.state().cursor_visible();
  if (in_session_) return true;
  if (paints()) {
    // A stop, and a fault that ends the call before it paints its last, leave the
    // cursor as the call found it and the shell's colours.
    terminal_->set_way_out_sequence(way_out_sequence());
    // The terminal shows the display as the last call left it, unless the wait for
    // it was told there.
    assume_shown();
  }
  return true;
}

std::string DisplayLease::way_out_sequence() const {
  return std::string("\x1b[m") + (cursor_found_visible_ ? "\x1b[?25h" : "\x1b[?25l");
}

bool DisplayLease::would_ask_for_cursor() const {
  const DisplayState& state = display_.state();
  return paints() && (!state.terminal_silent || silence_has_lapsed(state, wall_clock_seconds()));
}

void DisplayLease::cursor_read() {
  if (cursor_ours_) return;
  cursor_ours_ = true;
  take_cursor_from_terminal();
}

// Text written between two calls (a shell's echo) moved the terminal's cursor: the
// display's cursor goes where the terminal's is, when that is on the 80x25 screen.
// How long the terminal takes to answer, and whether it answers at all, is noted
// in the display for the calls after this one.
void DisplayLease::take_cursor_from_terminal() {
  DisplayState& state = display_.state();
  if (!would_ask_for_cursor()) return;
  int column = 0, row = 0;
  long long round_trip_ms = 0;
  std::string typed;
  const auto asked = std::chrono::steady_clock::now();
  const Terminal::CursorReport report =
      terminal_->report_cursor(column, row, typed, cursor_report_bound_ms(state.reports), round_trip_ms);
  if (keyboard_ != nullptr) keyboard_->add_typed(typed);
  if (report == Terminal::CursorReport::kNoAnswer || report == Terminal::CursorReport::kCutShort) {
    report_owed_ = true;
    report_asked_ = asked;
    late_report_until_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLateCursorReportBoundMs);
    if (keyboard_ != nullptr) keyboard_->expect_late_cursor_report();
  }
  if (report != Terminal::CursorReport::kAnswered) return;
  note_cursor_report_answered(state, round_trip_ms);
  painter().assume_cursor(column, row);
  // Still where the painter put it for a cursor beyond a small terminal's edge:
  // the display's cursor stays where it is.
  int columns, rows;
  terminal_->size(columns, rows);
  if (terminal_cursor_cell(state, columns, rows) == CursorCell{column, row}) return;
  display_.go_to(column, row);
}

void DisplayLease::settle_late_cursor_report() {
  if (!report_owed_) return;
  report_owed_ = false;
  // A call that an end signal ends gives the answer the time the terminal is given
  // to answer, and a late one as long again, from the ask or from now, whichever
  // is later; a miss then says nothing of the terminal.
  const bool ending = pending_signal() != 0;
  if (ending) {
    const auto bound = std::chrono::milliseconds(cursor_report_bound_ms(display_.state().reports));
    late_report_until_ =
        std::min(late_report_until_, std::max(std::chrono::steady_clock::now(), report_asked_ + bound) + bound);
  }
  std::chrono::steady_clock::time_point taken_at;
  if (keyboard_ != nullptr && keyboard_->await_late_cursor_report(late_report_until_, taken_at)) {
    note_cursor_report_answered(display_.state(),
                                std::chrono::duration_cast<std::chrono::milliseconds>(taken_at - report_asked_).count());
  } else if (!ending) {
    note_cursor_report_missed(display_.state(), wall_clock_seconds());
  }
}

void DisplayLease::pass_barrier() {
  in_session_ = pass_session_barrier(*terminal_, *session_);
  if (!in_session_) session_.reset();
}

// Written once the display file has been written back and let go: the session
// then takes the display back into its emulator.
void DisplayLease::mark_release() {
  if (in_session_) mark_session_release(*terminal_, *session_);
}

void DisplayLease::ask_input_modes(bool mouse, bool pastes) {
  if (terminal_ == nullptr || (!paints() && !in_session_)) return;
  static constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
  static constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";
  static constexpr std::string_view kPastesOn = "\x1b[?2004h";
  static constexpr std::string_view kPastesOff = "\x1b[?2004l";
  std::string enter, leave;
  if (mouse) enter += kMouseOn;
  if (pastes) enter += kPastesOn;
  if (pastes) leave += kPastesOff;
  if (mouse) leave += kMouseOff;
  if (!terminal_->set_mode_sequences(enter, leave)) return;
  if (mouse != mouse_reported_) modes_to_send_ += mouse ? kMouseOn : kMouseOff;
  if (pastes != pastes_bracketed_) modes_to_send_ += pastes ? kPastesOn : kPastesOff;
  mouse_reported_ = mouse;
  pastes_bracketed_ = pastes;
}

void DisplayLease::show() {
  std::string bytes;
  bytes.swap(modes_to_send_);
  if (!paints()) {
    // A terminal that is not painted on still rings its bell; inside a session the
    // bell reaches the session's emulator like any program's.
    if (terminal_ != nullptr && display_.bells_since_paint() > 0) {
      const int bells = std::min(display_.bells_since_paint(), kMaxBellsPerPaint);
      bytes.append(static_cast<std::size_t>(bells), '\a');
    }
    if (!bytes.empty() && terminal_->may_write()) terminal_->write_all(bytes);
    display_.forget_paint_events();
    return;
  }
  // After a stop the shell has written on the terminal: everything is sent again.
  if (terminal_take_continued()) painter().forget_shown();
  int columns, rows;
  terminal_->size(columns, rows);
  painter().paint(display_, columns, rows, bytes, cursor_ours_);
  if (!bytes.empty()) terminal_->write_all(bytes);
  // A stop shows the shell's cursor; a continue hides it again at once where the
  // call had it hidden.
  terminal_->set_way_in_sequence(display_.state().cursor_visible() ? "\x1b[?25h" : "\x1b[?25l");
}

void DisplayLease::write_back_and_unlock() {
  if (!file_.write_back(display_.state()) && error_.empty()) error_ = file_.error();
  let_go();
}

void DisplayLease::let_go() {
  unlock_display();
  // A stop that came while the display was held is taken now that others can
  // have it; what is taken back after the continue is let go again.
  while (stop_owed_) {
    stop_and_take_back();
    unlock_display();
  }
}

void DisplayLease::unlock_display() {
  if (!held_) return;
  stop_owed_ = file_.unlock() || stop_owed_;
  held_ = false;
  mark_release();
}

// The call stops now, nothing held; continued, a call with a terminal takes the
// display again (waiting as any call waits), reads what other calls wrote
// meanwhile and paints the whole terminal from it at once: the shell wrote on it.
void DisplayLease::stop_and_take_back() {
  stop_owed_ = false;
  stop_now();
  if (!takes_modes()) return;
  reacquire();
  if (held_) show();
}

void DisplayLease::take_asked_stop() {
  if (!held_ || !stop_noted()) return;
  release();
  reacquire();
}

void DisplayLease::mark_repaint() {
  if (in_session_) mark_session_repaint(*terminal_, *session_);
}

void DisplayLease::release() {
  if (!held_) return;
  show();
  write_back_and_unlock();
}

void DisplayLease::reacquire() {
  if (held_) return;
  // Inside a session, what was written meanwhile (a child's output) is taken into
  // the display first. A session that no longer answers makes the rest of the
  // call an ordinary one.
  if (in_session_) pass_barrier();
  // What another call did to the display meanwhile is read afresh; so are the keys
  // it left, which this call then reads first. That call painted its changes, so
  // the terminal shows the display as read.
  // After a failed write-back the file is stale: the display in memory is kept.
  // The call drew on the display it let go, so an end signal while another holds
  // it waits a little for it, that the way out may put right what the call
  // changed (the cursor it hid); when the wait is cut short, the display is not
  // held again and the call ends without writing anything back.
  DisplayState stale;
  const DisplayFile::Taken taken = file_.lock_and_read(error_.empty() ? display_.state() : stale,
                                                       DisplayFile::OnEndSignal::kWaitToPutBack);
  if (taken == DisplayFile::Taken::kRefused && error_.empty()) error_ = file_.error();
  if (taken != DisplayFile::Taken::kRead) {
    mark_release();
    return;
  }
  if (error_.empty() && paints()) assume_shown();
  held_ = true;
}

// What the terminal shows once the display is taken: what the call that wrote it
// painted; after a wait told on standard error, not known (the line may stand
// over it), and everything is painted again.
void DisplayLease::assume_shown() {
  if (file_.wait_told()) {
    painter().forget_shown();
  } else {
    painter().assume_shown(display_.state());
  }
}

void DisplayLease::set_interrupt_keys(bool on) {
  if (terminal_ != nullptr) terminal_->set_interrupt_keys(on);
}

void DisplayLease::before_child() {
  settle_late_cursor_report();
  // Keys read but not taken are the child's to read, as they were in the PC's buffer.
  if (keyboard_ != nullptr) keyboard_->save_unread(display_);
  release();
  if (terminal_ != nullptr) terminal_->put_back_modes();
}

void DisplayLease::after_child() {
  reacquire();
  if (terminal_ == nullptr) return;
  terminal_->take_modes(display_.state().break_check);
  // Inside a session the child's output went into the display, its cursor included.
  if (in_session_) return;
  // The child moved the terminal's cursor and may have shown or hidden it; what it
  // wrote stays where the program does not write over it. The next command that
  // reads the cursor asks the terminal where it is now.
  if (painter_) painter_->forget_cursor_visibility();
  cursor_ours_ = false;
}

bool DisplayLease::finish() {
  settle_late_cursor_report();
  if (held_) {
    if (keyboard_ != nullptr) keyboard_->save_unread(display_);
    release();
  } else if (taken_ && (paints() || (in_session_ && terminal_->may_write()))) {
    // The display was not taken back (an end signal while another held it): the
    // terminal still gets the cursor and colours the call found, as on a stop;
    // inside a session the session takes them into the display it writes.
    terminal_->write_all(way_out_sequence());
  }
  if (takes_modes()) terminal_->put_back_modes();
  return error_.empty();
}

}  // namespace korvel
