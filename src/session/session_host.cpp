// The session host's loop; see session_host.h.
#include "session/session_host.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "session_protocol/session_protocol.h"
#include "system/process_gone.h"
#include "system/signals.h"
#include "session/display_merge.h"

namespace korvel {
namespace {

// Output is painted at most this often while it keeps coming; an idle inside is
// painted at once.
constexpr auto kPaintInterval = std::chrono::milliseconds(10);
// How often the calls holding the display are checked for having died holding it.
constexpr auto kHolderCheckInterval = std::chrono::milliseconds(250);
// How long the inside has after a hangup before it is killed.
constexpr auto kHangupGrace = std::chrono::seconds(2);
constexpr std::size_t kOutputChunk = 64 * 1024;
// Bytes for the inside that it has not read yet. Beyond this the outer terminal is
// not read (typed keys wait there, none lost), and the emulator's answers to the
// inside's own queries are dropped: an inside that floods queries and never reads
// its terminal would otherwise grow them without end.
constexpr std::size_t kMostUnreadKeys = 256 * 1024;
// Output kept while a call holds the display. The output is always read on (the
// call itself may be waiting to write its release behind it); beyond this much the
// hold is given up and the output shown as it comes.
constexpr std::size_t kMaxHeldOutput = 4 * 1024 * 1024;
// A hold lasts at most this long without a barrier answered or a release.
constexpr auto kMaxHold = std::chrono::seconds(1);
// How long an answered call may take to reach the display's lock; after that the
// output is held back only while one of the calls holding the display really
// holds the lock, looked at no more often than every few milliseconds.
constexpr auto kLockGrace = std::chrono::milliseconds(100);
constexpr auto kLockCheckInterval = std::chrono::milliseconds(20);

// The notice on the last row of a terminal smaller than 80x25: the longest of
// these that fits.
constexpr const char* kClipNotices[] = {
    "korvel-session: this terminal is smaller than 80x25; it shows the part around the cursor",
    "smaller than 80x25: the part around the cursor is shown",
    "smaller than 80x25",
    "<80x25",
};
// How long the rest of a key begun with Escape may take to arrive.
constexpr auto kKeyBound = std::chrono::milliseconds(25);
constexpr std::string_view kPasteEnd = "\x1b[201~";
// What the session's end leaves on the outer terminal: the shell's colours, the
// cursor shown.
constexpr const char* kLeaveScreen = "\x1b[m\x1b[?25h";

volatile std::sig_atomic_t child_ended = 0;
volatile std::sig_atomic_t size_changed = 0;

void note_child(int) { child_ended = 1; }
void note_size(int) { size_changed = 1; }

}  // namespace

SessionHost::SessionHost(Terminal& outer, PseudoTerminal& inside, DisplayFile& file, SessionAnswers& answers,
                         ScreenEmulator& emulator, PaintStyle style, std::string token)
    : outer_(outer),
      inside_(inside),
      file_(file),
      answers_(answers),
      emulator_(emulator),
      painter_(style),
      token_(std::move(token)),
      on_file_(emulator.display().state()),
      file_sequence_(file.sequence()) {
  install_signal_handler(SIGCHLD, note_child);
  install_signal_handler(SIGWINCH, note_size);
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigaddset(&block, SIGWINCH);
  add_end_signals(block);
  sigprocmask(SIG_BLOCK, &block, &loop_mask_);
}

SessionHost::~SessionHost() { sigprocmask(SIG_SETMASK, &loop_mask_, nullptr); }

int SessionHost::run() {
  outer_.take_raw_modes();
  // What the end below writes, for a stop and a fault to write too.
  outer_.set_way_out_sequence(kLeaveScreen);
  file_.set_lock_bound(std::chrono::milliseconds(0));
  repaint_everything();
  write_display_file();
  while (true) {
    handle_signals();
    if (child_done_ || end_signal_ != 0) break;
    if (Clock::now() >= kill_at_) {
      kill(-inside_.child(), SIGKILL);
      kill_at_ = Clock::time_point::max();
    }
    if (!holders_.empty() && Clock::now() >= next_holder_check_) check_holders();
    if (!held_output_.empty() && Clock::now() >= hold_until_) let_output_through();
    if (take_back_pending_ && holders_.empty() && Clock::now() - last_paint_ >= kPaintInterval &&
        Clock::now() >= next_take_back_) {
      take_display_back();
    }
    if (repaint_asked_ && holders_.empty() && !take_back_pending_ && Clock::now() - last_paint_ >= kPaintInterval) {
      repaint_asked_ = false;
      repaint_everything();
    }
    if (paint_pending_ && Clock::now() - last_paint_ >= kPaintInterval) paint();
    if (Clock::now() >= key_deadline_) pass_keys_in(true);

    pollfd fds[2];
    nfds_t count = 0;
    int outer_at = -1, inside_at = -1;
    if (outer_open_) {
      outer_at = static_cast<int>(count);
      // A hangup is still seen while nothing is read.
      fds[count++] = pollfd{outer_.fd(), static_cast<short>(keys_.size() < kMostUnreadKeys ? POLLIN : 0), 0};
    }
    short inside_events = 0;
    if (output_open_) inside_events |= POLLIN;
    // Once every program has closed the terminal, nothing reads the keys.
    if (!keys_.empty() && output_open_) inside_events |= POLLOUT;
    if (inside_events != 0) {
      inside_at = static_cast<int>(count);
      fds[count++] = pollfd{inside_.master(), inside_events, 0};
    }
    const int timeout_ms = wait_timeout_ms();
    timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    const int ready = ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, &loop_mask_);
    if (ready <= 0) continue;
    if (outer_at >= 0 && (fds[outer_at].revents & (POLLIN | POLLHUP | POLLERR))) read_keys();
    if (inside_at >= 0 && (fds[inside_at].revents & POLLOUT)) write_keys();
    if (inside_at >= 0 && (fds[inside_at].revents & (POLLIN | POLLHUP | POLLERR))) {
      // The calls' display, its lock come free since the last try, comes in before
      // the output that follows it.
      if (take_back_pending_ && holders_.empty()) take_display_back();
      // A flood is read on until the terminal is empty (up to a bound, so that keys
      // and painting get their turn) before waiting again.
      for (int chunk = 0; chunk < 16 && read_output(); ++chunk) {
      }
    }
  }
  drain_output();
  // A call that ended still holding the display left it in the file. At the end
  // the lock is waited for, within a bound.
  file_.set_lock_bound(std::chrono::milliseconds(500));
  if (!holders_.empty() || take_back_pending_) {
    holders_.clear();
    take_display_back();
  }
  if (!held_output_.empty()) let_output_through();
  paint();
  write_display_file();
  // The last screen stays; the cursor is shown again where the display has it.
  outer_.write_all(kLeaveScreen);
  outer_.put_back_modes();
  return child_status_;
}

int SessionHost::wait_timeout_ms() const {
  auto until = Clock::time_point::max();
  if (paint_pending_ || (repaint_asked_ && holders_.empty())) until = std::min(until, last_paint_ + kPaintInterval);
  // While calls hold the display, their release or death brings the take-back.
  if (take_back_pending_ && holders_.empty()) {
    until = std::min(until, std::max(last_paint_ + kPaintInterval, next_take_back_));
  }
  if (!holders_.empty()) until = std::min(until, next_holder_check_);
  if (!held_output_.empty()) until = std::min(until, hold_until_);
  until = std::min(until, kill_at_);
  until = std::min(until, key_deadline_);
  if (until == Clock::time_point::max()) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
}

void SessionHost::handle_signals() {
  // The first end signal since the last look is passed on (the handler keeps one);
  // one that is not for the inside ends the session, whose end hangs it up.
  if (const int number = take_pending_signal()) {
    if (number == SIGINT || number == SIGQUIT || number == SIGTERM || number == SIGHUP) {
      pass_on(number);
    } else {
      end_signal_ = number;
      hang_up();
    }
  }
  if (child_ended) {
    child_ended = 0;
    reap_child();
  }
  if (size_changed || terminal_take_continued()) {
    size_changed = 0;
    repaint_everything();
  }
}

// Signals to the session are for the programs inside: an interrupt or quit goes to
// the inside's foreground programs as the keys would; a termination or hangup
// hangs the inside up, as a terminal that goes away does.
void SessionHost::pass_on(int number) {
  const pid_t foreground = tcgetpgrp(inside_.master());
  if (foreground > 0) kill(-foreground, number);
  if (number == SIGINT || number == SIGQUIT) return;
  hang_up();
}

void SessionHost::hang_up() {
  kill(-inside_.child(), SIGHUP);
  kill(-inside_.child(), SIGCONT);
  if (kill_at_ == Clock::time_point::max()) kill_at_ = Clock::now() + kHangupGrace;
}

void SessionHost::reap_child() {
  int status = 0;
  pid_t got;
  do {
    got = waitpid(inside_.child(), &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == inside_.child()) {
    child_done_ = true;
    child_status_ = exit_status_of(status);
  }
}

void SessionHost::read_keys() {
  char buffer[4096];
  const ssize_t n = read(outer_.fd(), buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The outer terminal is gone: so is the inside's.
    outer_open_ = false;
    hang_up();
    return;
  }
  outer_keys_.append(std::string_view(buffer, static_cast<std::size_t>(n)));
  pass_keys_in(false);
}

// The outer terminal's keys, decoded once, go in encoded for the inside's modes;
// a paste goes in as it came, between libvterm's paste brackets. A key begun but
// not ended gets a short bound for the rest (`complete` once it has passed).
void SessionHost::pass_keys_in(bool complete) {
  key_deadline_ = Clock::time_point::max();
  while (!outer_keys_.empty()) {
    if (in_paste_) {
      bool ended = false;
      emulator_.send_raw(outer_keys_.take_raw_until(kPasteEnd, ended));
      if (!ended) break;
      in_paste_ = false;
      emulator_.end_paste();
      continue;
    }
    DecodedKey key;
    if (!outer_keys_.next(complete, key)) {
      key_deadline_ = Clock::now() + kKeyBound;
      break;
    }
    pass_key_in(key);
  }
  answer_emulator(true);
}

void SessionHost::pass_key_in(const DecodedKey& key) {
  switch (key.report) {
    case TerminalReport::kPasteStart:
      in_paste_ = true;
      emulator_.start_paste();
      return;
    case TerminalReport::kFocusIn:
    case TerminalReport::kFocusOut:
      emulator_.send_focus(key.report == TerminalReport::kFocusIn);
      return;
    case TerminalReport::kMouse: {
      // Only events on the screen's cells reach the inside (not on the notice, not
      // beyond the 80x25 screen on a larger terminal).
      int column, row;
      if (view_.screen_cell(key.mouse.column - 1, key.mouse.row - 1, column, row)) {
        emulator_.send_mouse(key.mouse, column, row);
      }
      return;
    }
    case TerminalReport::kPasteEnd:
    case TerminalReport::kNone:
      break;
  }
  if (key.kind == DecodedKey::Kind::kKey) emulator_.send_key(key);
}

// The outer terminal is asked for what the inside asked of its terminal: the
// keypad's application mode always (so that its keys can be told apart), mouse
// reporting in the SGR encoding, bracketed paste and focus events. Looked at after
// every read of output, so that a change reaches the outer terminal at once, also
// when it changes nothing on the screen.
void SessionHost::follow_input_modes() {
  if (outer_modes_known_ && !emulator_.input_modes_changed()) return;
  emulator_.clear_input_modes_changed();
  const ScreenEmulator::InputModes modes = emulator_.input_modes();
  if (outer_modes_known_ && modes == outer_modes_) return;
  // Clicks, drags, all motion.
  const auto mouse_mode = [](int mouse) { return std::to_string(mouse == 1 ? 1000 : 1000 + mouse); };
  // The SGR encoding is on before reports start and until they have stopped, so
  // that none comes in the X10 encoding meanwhile.
  const auto enter = [&mouse_mode](const ScreenEmulator::InputModes& m) {
    std::string out = "\x1b=";
    if (m.paste) out += "\x1b[?2004h";
    if (m.focus) out += "\x1b[?1004h";
    if (m.mouse > 0) out += "\x1b[?1006h\x1b[?" + mouse_mode(m.mouse) + "h";
    return out;
  };
  const auto leave = [&mouse_mode](const ScreenEmulator::InputModes& m) {
    std::string out;
    if (m.mouse > 0) out += "\x1b[?" + mouse_mode(m.mouse) + "l\x1b[?1006l";
    if (m.focus) out += "\x1b[?1004l";
    if (m.paste) out += "\x1b[?2004l";
    return out + "\x1b>";
  };
  std::string change = outer_modes_known_ ? leave(outer_modes_) : std::string();
  change += enter(modes);
  outer_.write_all(change);
  outer_.set_mode_sequences(enter(modes), leave(modes));
  outer_modes_ = modes;
  outer_modes_known_ = true;
}

void SessionHost::write_keys() {
  while (!keys_.empty()) {
    const ssize_t n = write(inside_.master(), keys_.data(), keys_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // full: the rest when the inside reads
    keys_.erase(0, static_cast<std::size_t>(n));
  }
}

// Reads one chunk of output; false when none was there.
bool SessionHost::read_output() {
  static char buffer[kOutputChunk];
  ssize_t n;
  do {
    n = read(inside_.master(), buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && errno == EAGAIN) return false;
  if (n <= 0) {
    // Every program inside has closed the terminal.
    output_open_ = false;
    scanner_.flush(*this);
    return false;
  }
  scanner_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), *this);
  answer_emulator();
  follow_input_modes();
  return true;
}

// What the command left in the terminal when it ended, within a bound: a program
// still running inside may write on for ever.
void SessionHost::drain_output() {
  const auto until = Clock::now() + std::chrono::milliseconds(200);
  while (output_open_ && Clock::now() < until && read_output()) {
  }
  scanner_.flush(*this);
}

// What the emulator has for the inside: the keys typed (`typed`), else its answers
// to the inside's queries, which an inside that leaves too much unread loses.
void SessionHost::answer_emulator(bool typed) {
  std::string& answers = emulator_.answers();
  if (answers.empty()) return;
  if (typed || keys_.size() < kMostUnreadKeys) keys_ += answers;
  answers.clear();
  write_keys();
}

void SessionHost::text(std::string_view bytes) {
  if (bytes.empty()) return;
  if (holding_output()) {
    held_output_.append(bytes);
    if (held_output_.size() > kMaxHeldOutput) let_output_through();
    return;
  }
  emulator_.write(bytes);
  if (emulator_.changed()) paint_pending_ = file_dirty_ = true;
}

// Output is held back for the calls holding the display only while one of them
// holds its lock (or an answered one is on its way to it), and for a bounded time:
// a forged or stuck hold lets the output through within a second.
bool SessionHost::holding_output() {
  if (hold_given_up_) return false;
  const auto now = Clock::now();
  // Output after a release comes after the calls' changes, which are still to be
  // read from the file.
  if (take_back_pending_) {
    if (now < hold_until_) return true;
    let_output_through();
    return false;
  }
  if (holders_.empty()) return false;
  if (now >= hold_until_) {
    let_output_through();
    return false;
  }
  if (now - last_answer_ < kLockGrace || now < next_lock_check_) return true;
  next_lock_check_ = now + kLockCheckInterval;
  if (std::find(holders_.begin(), holders_.end(), file_.lock_holder()) != holders_.end()) return true;
  let_output_through();
  return false;
}

void SessionHost::mark(std::string_view whole, std::string_view body) {
  SessionMark mark;
  if (!parse_session_mark(body, mark) || mark.token != token_) {
    text(whole);
    return;
  }
  if (mark.kind == SessionMarkKind::kRepaint) {
    // Whatever wrote over the outer terminal is painted over, once the calls'
    // display is back; a flood of these repaints no more often than painting.
    repaint_asked_ = true;
    return;
  }
  if (mark.kind == SessionMarkKind::kBarrier) {
    // Everything written before the barrier is in the display: the file gets it
    // before the call reads it, and the call is answered at once (painting comes
    // later). A call that has ended, or a mark whose slot on the board is not its
    // writer's, holds nothing.
    if (process_gone(mark.pid)) return;
    const bool first = holders_.empty();
    if (first && take_back_pending_) take_display_back();
    if (first && !file_dirty_) check_display_file();
    if (first && file_dirty_) write_display_file();
    if (!answers_.answer(mark.slot, mark.pid, mark.ticket)) return;
    // A process holds the display once however many barriers it marks, so that a
    // flood of them does not grow the holders to be looked at without end.
    if (std::find(holders_.begin(), holders_.end(), mark.pid) == holders_.end()) holders_.push_back(mark.pid);
    last_answer_ = Clock::now();
    hold_until_ = last_answer_ + kMaxHold;
    if (first) next_holder_check_ = Clock::now() + kHolderCheckInterval;
    return;
  }
  // A release whose call no longer counts as holding (its hold was not honoured)
  // still brings its changes back once no other call holds the display.
  const auto holder = std::find(holders_.begin(), holders_.end(), mark.pid);
  if (holder != holders_.end()) {
    holders_.erase(holder);
  } else if (!holders_.empty()) {
    return;
  }
  hold_until_ = Clock::now() + kMaxHold;
  if (holders_.empty()) take_display_back();
}

// A call that died holding the display (killed outright) holds it no more.
// Once a hold is not honoured, only the call at the display's lock still counts as
// holding it, so that a forged hold cannot keep the session from its file.
void SessionHost::check_holders() {
  next_holder_check_ = Clock::now() + kHolderCheckInterval;
  holders_.erase(std::remove_if(holders_.begin(), holders_.end(), process_gone), holders_.end());
  if (hold_given_up_ && !holders_.empty()) {
    const long at_lock = file_.lock_holder();
    holders_.erase(std::remove_if(holders_.begin(), holders_.end(), [at_lock](long pid) { return pid != at_lock; }),
                   holders_.end());
  }
  if (holders_.empty()) take_display_back();
}

// A hold that is not honoured (too long, too much output, its caller not at the
// display): the output is shown without waiting for the calls' changes, which
// still come back into the display at their release.
void SessionHost::let_output_through() {
  hold_given_up_ = true;
  next_holder_check_ = Clock::now();
  emulator_.write(held_output_);
  held_output_.clear();
  answer_emulator();
  follow_input_modes();
  paint_pending_ = true;
}

// The display as the calls left it becomes the emulator's, and the output that
// came meanwhile follows it.
// The session never waits on the display's lock: while another process holds it,
// the display is taken back a little later, and the output that comes meanwhile
// waits for it (within the hold's bounds), so that it follows the calls' changes.
void SessionHost::take_display_back() {
  DisplayState state;
  const DisplayFile::Taken taken = file_.lock_and_read(state);
  take_back_pending_ = taken == DisplayFile::Taken::kBusy;
  if (take_back_pending_) {
    next_take_back_ = Clock::now() + kPaintInterval;
    return;
  }
  hold_given_up_ = false;
  file_.unlock();
  // A file that can no longer be read, or holds no display to trust, leaves the
  // session's own display as it was; one that still takes writing gets it again.
  // Output shown since the file was last written (let through a hold not honoured)
  // is not in the file and stays.
  if (taken == DisplayFile::Taken::kRead && file_trusted()) {
    const DisplayState merged = merge_taken_display(on_file_, emulator_.display().state(), state);
    file_dirty_ = merged != state || !held_output_.empty();
    emulator_.take_display(merged);
    on_file_ = state;
    file_sequence_ = file_.sequence();
  } else {
    file_dirty_ = taken == DisplayFile::Taken::kRead || !held_output_.empty();
  }
  emulator_.write(held_output_);
  held_output_.clear();
  answer_emulator();
  follow_input_modes();
  // Painted with the next paint, so that calls in quick succession cost one.
  paint_pending_ = true;
}

bool SessionHost::file_trusted() const { return file_.holds_display() && file_.sequence() >= file_sequence_; }

void SessionHost::check_display_file() {
  DisplayState on_file;
  if (file_.lock_and_read(on_file) == DisplayFile::Taken::kRead && !file_trusted()) file_dirty_ = true;
  file_.unlock();
}

// The cells and the cursor are the session's; everything else in the file
// (Ctrl-Break checking, pending keys) belongs to the calls and is kept.
void SessionHost::write_display_file() {
  // The calls' changes come into the display before it is written over.
  if (take_back_pending_) return;
  DisplayState& mine = emulator_.display().state();
  DisplayState on_file;
  const DisplayFile::Taken taken = file_.lock_and_read(on_file);
  if (taken == DisplayFile::Taken::kBusy) {
    paint_pending_ = true;  // tried again at the next paint
    return;
  }
  // What the calls last left in a file that holds no display to trust is kept.
  if (taken == DisplayFile::Taken::kRead && !file_trusted()) on_file = on_file_;
  on_file.video_cells = mine.video_cells;
  on_file.cursor_column = mine.cursor_column;
  on_file.cursor_row = mine.cursor_row;
  on_file.cursor_start = mine.cursor_start;
  on_file.cursor_end = mine.cursor_end;
  if (file_.write_back(on_file)) {
    file_sequence_ = file_.sequence();
  } else if (error_.empty()) {
    error_ = file_.error();
  }
  file_.unlock();
  mine = on_file;
  on_file_ = on_file;
  file_dirty_ = false;
}

// The whole screen again, in one write (at the start, after a stop, on a new
// size): a terminal smaller than 80x25 shows the part around the cursor and says
// so on its last row.
void SessionHost::repaint_everything() {
  int columns = kScreenColumns, rows = kScreenRows;
  outer_.size(columns, rows);
  std::string out = "\x1b[m\x1b[H\x1b[2J";
  int view_rows = rows;
  if ((columns < kScreenColumns || rows < kScreenRows) && rows >= 2) {
    if (rows <= kScreenRows) view_rows = rows - 1;
    for (const char* notice : kClipNotices) {
      if (std::string_view(notice).size() > static_cast<std::size_t>(columns)) continue;
      out += "\x1b[" + std::to_string(rows) + "H\x1b[7m" + notice + "\x1b[m";
      break;
    }
  }
  view_.resize(columns, view_rows);
  painter_.forget_shown();
  paint_pending_ = true;
  paint(std::move(out));
}

// Paints what changed, after `before` (bytes that go out in the same write).
void SessionHost::paint(std::string before) {
  if (!paint_pending_ && !emulator_.changed() && before.empty()) return;
  follow_input_modes();
  std::string out = std::move(before);
  Display& display = emulator_.display();
  if (view_.whole()) {
    painter_.paint(display, view_.columns(), view_.rows(), out);
  } else {
    // A view that moved shows other cells in every place.
    if (view_.follow(display.state())) painter_.forget_shown();
    Display shown;
    view_.show(display, shown);
    painter_.paint(shown, view_.columns(), view_.rows(), out);
    display.forget_paint_events();
  }
  if (!out.empty()) outer_.write_all(out);
  emulator_.clear_changed();
  paint_pending_ = false;
  last_paint_ = Clock::now();
  if (file_dirty_ && holders_.empty()) write_display_file();
}

}  // namespace korvel
