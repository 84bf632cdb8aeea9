// The session host's loop; see session_host.h.
#include "session/session_host.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "system/process_gone.h"

namespace korvel {
namespace {

constexpr std::size_t kOutputChunk = 64 * 1024;
// What the session's end leaves on the outer terminal: the shell's colours, the
// cursor shown.
constexpr const char* kLeaveScreen = "\x1b[m\x1b[?25h";

}  // namespace

SessionHost::SessionHost(Terminal& outer, PseudoTerminal& inside, DisplayFile& file, SessionAnswers& answers,
                         ScreenEmulator& emulator, PaintStyle style, std::string token)
    : outer_(outer),
      inside_(inside),
      file_(file),
      answers_(answers),
      emulator_(emulator),
      token_(std::move(token)),
      command_(inside),
      screen_(outer, emulator, style),
      keys_(outer, inside.master(), emulator, screen_.view()),
      keeper_(file, emulator.display().state()),
      held_marks_(style.utf8),
      reader_(inside.master()) {}

bool SessionHost::start_reading(std::string& error) { return reader_.start(error); }

int SessionHost::run() {
  start();
  while (true) {
    if (command_.handle_signals(Clock::now())) paint(true);
    if (command_.over()) break;
    run_timers(Clock::now());
    wait_and_read();
  }
  finish();
  return command_.status();
}

void SessionHost::start() {
  outer_.take_raw_modes();
  // What the end writes, for a stop and a fault to write too.
  outer_.set_way_out_sequence(kLeaveScreen);
  file_.set_lock_bound(std::chrono::milliseconds(0));
  paint(true);
  write_display_file();
}

// A call that ended still holding the display left it in the file; the lock is
// waited for now, within a bound. The last screen stays, the cursor shown again
// where the display has it.
void SessionHost::finish() {
  drain_output();
  file_.set_lock_bound(std::chrono::milliseconds(500));
  if (!rules_.holders().empty() || rules_.take_back_pending()) {
    rules_.forget_holders();
    take_display_back();
  }
  if (rules_.keeps_output()) {
    rules_.give_up(Clock::now());
    let_released_through();
  }
  paint();
  write_display_file();
  outer_.write_all(kLeaveScreen);
  outer_.put_back_modes();
}

void SessionHost::run_timers(Clock::time_point now) {
  command_.kill_when_due(now);
  if (rules_.holder_look_due(now)) look_at_holders(now);
  rules_.tick(now);
  let_released_through();
  if (rules_.take_back_due() && screen_.due(now) && now >= rules_.next_take_back()) take_display_back();
  if (repaint_asked_ && rules_.holders().empty() && !rules_.take_back_pending() && screen_.due(now)) {
    repaint_asked_ = false;
    paint(true);
  }
  if (screen_.pending() && screen_.due(now)) paint();
  if (rules_.write_owed() && rules_.write_due(now)) write_display_file();
  if (now >= keys_.key_deadline()) keys_.pass_begun_key(now);
}

int SessionHost::wait_timeout_ms(Clock::time_point now) const {
  auto until = std::min({rules_.deadline(), command_.kill_at(), keys_.key_deadline()});
  if (screen_.pending() || (repaint_asked_ && rules_.holders().empty())) until = std::min(until, screen_.next_due());
  if (output_open_ && reader_.flooding()) until = std::min(until, now + OutputReader::kFloodLook);
  // While calls hold the display, their release or death brings the take-back.
  if (rules_.take_back_due()) until = std::min(until, std::max(screen_.next_due(), rules_.next_take_back()));
  if (until == Clock::time_point::max()) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
  return static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
}

void SessionHost::wait_and_read() {
  pollfd fds[3];
  nfds_t count = 0;
  int outer_at = -1, output_at = -1, inside_at = -1;
  if (outer_open_) {
    outer_at = static_cast<int>(count);
    // A hangup is still seen while nothing is read.
    fds[count++] = pollfd{outer_.fd(), static_cast<short>(keys_.wants_keys() ? POLLIN : 0), 0};
  }
  // Once every program has closed the terminal, nothing reads the keys.
  if (output_open_) {
    output_at = static_cast<int>(count);
    fds[count++] = pollfd{reader_.event_fd(), POLLIN, 0};
  }
  if (output_open_ && keys_.has_bytes_for_inside()) {
    inside_at = static_cast<int>(count);
    fds[count++] = pollfd{inside_.master(), POLLOUT, 0};
  }
  const int timeout_ms = wait_timeout_ms(Clock::now());
  timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
  const int ready = ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, &command_.wait_mask());
  if (ready < 0) return;
  if (ready > 0 && outer_at >= 0 && (fds[outer_at].revents & (POLLIN | POLLHUP | POLLERR))) read_keys();
  if (ready > 0 && inside_at >= 0 && (fds[inside_at].revents & POLLOUT)) keys_.write_to_inside();
  // During a flood the reader wakes the loop only now and then: the output is
  // taken when the loop looks.
  const bool woken = ready > 0 && output_at >= 0 && (fds[output_at].revents & POLLIN);
  if (!woken && !(output_open_ && reader_.flooding())) return;
  // The calls' display, its lock come free since the last try, comes in before
  // the output that follows it.
  if (rules_.take_back_due()) take_display_back();
  // All the reader has read of a flood (up to its bound, so that keys and
  // painting get their turn) before waiting again.
  take_read_output();
}

void SessionHost::read_keys() {
  char buffer[4096];
  const ssize_t n = read(outer_.fd(), buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The outer terminal is gone: so is the inside's.
    outer_open_ = false;
    command_.hang_up(Clock::now());
    return;
  }
  keys_.take_keys(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now());
}

void SessionHost::take_read_output() {
  if (reader_.take(output_)) {
    take_output(output_);
    after_output();
  } else if (reader_.ended()) {
    // Every program inside has closed the terminal.
    output_open_ = false;
  }
}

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
    return false;
  }
  take_output(std::string_view(buffer, static_cast<std::size_t>(n)));
  after_output();
  return true;
}

// What the command left in the terminal when it ended, within a bound: a program
// still running inside may write on for ever. The reader ends first and what it
// read comes first.
void SessionHost::drain_output() {
  reader_.stop();
  if (output_open_) take_read_output();
  const auto until = Clock::now() + std::chrono::milliseconds(200);
  while (output_open_ && Clock::now() < until && read_output()) {
  }
}

void SessionHost::take_output(std::string_view bytes) {
  std::string mark;
  while (!bytes.empty()) {
    if (take_stretch(bytes, mark)) act_on_mark(mark);
  }
}

bool SessionHost::take_stretch(std::string_view& bytes, std::string& mark) {
  const auto now = Clock::now();
  const std::string_view before = bytes;
  if (holding_output(now)) {
    const bool marked = held_marks_.read_to_mark(bytes, mark);
    rules_.keep(before.substr(0, before.size() - bytes.size()), now);
    let_released_through();
    return marked;
  }
  const bool marked = emulator_.write_to_mark(bytes, mark);
  if (marked) held_marks_.restart();
  if (emulator_.changed()) {
    screen_.ask();
    keeper_.mark_dirty();
  }
  return marked;
}

bool SessionHost::holding_output(Clock::time_point now) {
  if (rules_.lock_look_due(now)) rules_.lock_held_by(file_.lock_holder(), now);
  const bool holding = rules_.holding(now);
  let_released_through();
  return holding;
}

void SessionHost::let_released_through() {
  std::string& released = rules_.released_output();
  if (released.empty()) return;
  emulator_.write(released);
  released.clear();
  after_output();
  screen_.ask();
}

// What output brings about beyond the display: the emulator's answers go to the
// inside, the modes it asked for to the outer terminal.
void SessionHost::after_output() {
  keys_.answer_emulator();
  keys_.follow_input_modes();
}

// A mark that is not this session's, or not one at all, shows nothing, as any
// device control string a terminal does not know.
void SessionHost::act_on_mark(std::string_view body) {
  SessionMark mark;
  if (!parse_session_mark(body, mark) || mark.token != token_) return;
  switch (mark.kind) {
    case SessionMarkKind::kRepaint:
      // Whatever wrote over the outer terminal is painted over, once the calls'
      // display is back; a flood of these repaints no more often than painting.
      repaint_asked_ = true;
      return;
    case SessionMarkKind::kBarrier: barrier(mark); return;
    case SessionMarkKind::kRelease: release(mark); return;
  }
}

// Everything written before the barrier is in the display: the file gets it
// before the call reads it, and the call is answered once it has (painting comes
// later). While another process holds the file's lock the barrier waits
// unanswered, the call waiting for its answer, and the write is tried again on
// the timer. A call that has ended, or a mark whose slot on the board is not its
// writer's, holds nothing.
void SessionHost::barrier(const SessionMark& mark) {
  if (process_gone(mark.pid) || mark.slot >= SessionAnswers::kSlots) return;
  // A later mark in a slot is its call's latest barrier: the one before is stale.
  std::erase_if(waiting_barriers_, [&mark](const SessionMark& waiting) { return waiting.slot == mark.slot; });
  waiting_barriers_.push_back(mark);
  if (rules_.holders().empty()) {
    if (rules_.take_back_pending()) take_display_back();
    if (!keeper_.dirty()) keeper_.check();
    if (keeper_.dirty() && !rules_.take_back_pending()) {
      if (rules_.write_due(Clock::now())) write_display_file();
      return;
    }
  }
  answer_waiting_barriers();
}

void SessionHost::answer_waiting_barriers() {
  const auto now = Clock::now();
  for (const SessionMark& mark : waiting_barriers_) {
    if (!process_gone(mark.pid) && answers_.answer(mark.slot, mark.pid, mark.ticket)) rules_.answered(mark.pid, now);
  }
  waiting_barriers_.clear();
}

void SessionHost::release(const SessionMark& mark) {
  if (rules_.released(mark.pid, Clock::now())) take_display_back();
}

void SessionHost::look_at_holders(Clock::time_point now) {
  std::vector<long> ended;
  for (const long pid : rules_.holders()) {
    if (process_gone(pid)) ended.push_back(pid);
  }
  const long at_lock = rules_.given_up() ? file_.lock_holder() : 0;
  if (rules_.look_at_holders(now, ended, at_lock)) take_display_back();
}

// The display as the calls left it becomes the emulator's, and the output that
// came meanwhile follows it; painted with the next paint, so that calls in quick
// succession cost one.
void SessionHost::take_display_back() {
  if (!keeper_.take_back(emulator_, rules_.keeps_output())) {
    rules_.take_back_busy(Clock::now());
    return;
  }
  rules_.taken_back();
  let_released_through();
  after_output();
  screen_.ask();
}

// The calls' changes come into the display before it is written over; a file
// whose lock is held elsewhere is tried again on the timer, the barriers waiting
// for it answered once it went through.
void SessionHost::write_display_file() {
  if (rules_.take_back_pending()) return;
  if (!keeper_.write(emulator_.display().state())) {
    rules_.write_busy(Clock::now());
    return;
  }
  rules_.written();
  answer_waiting_barriers();
}

void SessionHost::paint(bool whole) {
  if (!whole && !screen_.wanted()) return;
  keys_.follow_input_modes();
  if (whole) {
    screen_.repaint_everything(Clock::now());
  } else {
    screen_.paint({}, Clock::now());
  }
  if (keeper_.dirty() && rules_.write_due(Clock::now())) write_display_file();
}

}  // namespace korvel
