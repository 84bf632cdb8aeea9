// The controlling terminal's modes, size, output and cursor report; see terminal.h.
#include "terminal/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "system/fd_io.h"
#include "system/signals.h"
#include "terminal/csi_parameters.h"

namespace korvel {
namespace {

// The modes live outside the object so that the stop and continue handlers reach
// them; a process has one controlling terminal.
struct HeldModes {
  int fd = -1;
  termios found{};  // as at the first change, with the interrupt keys as Ctrl-Break checking last set them: what every way out puts back
  bool found_known = false;
  termios ours{};
  volatile std::sig_atomic_t wanted = 0;    // the program runs with its own modes
  volatile std::sig_atomic_t in_force = 0;  // and they are set on the terminal now
  volatile std::sig_atomic_t continued = 0;
  // Modes set by escape sequences while the program's own modes are in force
  // (the session's keypad, paste, mouse and focus modes): what sets them and what
  // puts them back, written by the stop and continue handlers too.
  char enter[160] = {};
  char leave[160] = {};
  std::size_t enter_length = 0;
  std::size_t leave_length = 0;
  // Written with `leave` before a stop and by a fault: see set_way_out_sequence.
  char way_out[64] = {};
  volatile std::sig_atomic_t way_out_length = 0;
  // Written after `enter` when the program continues: see set_way_in_sequence.
  char way_in[16] = {};
  volatile std::sig_atomic_t way_in_length = 0;
};
HeldModes held;

bool in_foreground(int fd) { return fd >= 0 && tcgetpgrp(fd) == getpgrp(); }

// Sets modes even from the background: only ever to put back what was found, or
// after a check that the program is in the foreground.
void set_modes(const termios& modes) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  while (tcsetattr(held.fd, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Writes from a signal handler too: one write, no allocation.
void write_sequences(const char* bytes, std::size_t length) { write_all(held.fd, bytes, length); }

// The program's modes go and the terminal's come back.
void leave_modes() {
  write_sequences(held.leave, held.leave_length);
  set_modes(held.found);
  held.in_force = 0;
}

long long now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Finds "ESC [ row ; column R" in `bytes`: its start and length, or false.
bool find_cursor_report(const std::string& bytes, std::size_t& start, std::size_t& length, int& column, int& row) {
  for (std::size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
    if (read_cursor_report(std::string_view(bytes).substr(at), length, row, column)) {
      start = at;
      return true;
    }
  }
  return false;
}

// The program's modes: those found, changed by `change`, reading a byte at a time.
template <typename Change>
void take_modes_from_found(int fd, Change change) {
  if (fd < 0 || held.wanted || !in_foreground(fd)) return;
  if (!held.found_known) {
    if (tcgetattr(fd, &held.found) != 0) return;
    held.found_known = true;
  }
  held.fd = fd;
  held.ours = held.found;
  change(held.ours);
  held.ours.c_cc[VMIN] = 1;
  held.ours.c_cc[VTIME] = 0;
  held.wanted = 1;
  set_modes(held.ours);
  held.in_force = 1;
}

// The interrupt keys (Ctrl-C and its kin) on or off in `modes`.
void set_interrupt_flag(termios& modes, bool on) {
  if (on) {
    modes.c_lflag |= ISIG;
  } else {
    modes.c_lflag &= static_cast<tcflag_t>(~ISIG);
  }
}

}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {}

Terminal::~Terminal() { put_back_modes(); }

bool Terminal::foreground() const { return in_foreground(fd_); }

bool Terminal::may_write() const {
  if (fd_ < 0) return false;
  if (foreground()) return true;
  termios modes{};
  return tcgetattr(fd_, &modes) == 0 && (modes.c_lflag & TOSTOP) == 0;
}

bool Terminal::paints() const {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  return may_write();
}

void Terminal::take_modes(bool interrupt_keys) {
  take_modes_from_found(fd_, [interrupt_keys](termios& ours) {
    ours.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL));
    set_interrupt_flag(ours, interrupt_keys);
  });
}

void Terminal::take_raw_modes() {
  take_modes_from_found(fd_, [](termios& ours) {
    ours.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    ours.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | ISIG | IEXTEN));
  });
}

void Terminal::set_interrupt_keys(bool on) {
  if (!held.wanted) return;
  // Ctrl-Break checking belongs to the system and outlasts the call: the modes put
  // back on the way out (and for a child) carry the new setting too.
  for (termios* modes : {&held.ours, &held.found}) set_interrupt_flag(*modes, on);
  if (held.in_force && foreground()) set_modes(held.ours);
}

void Terminal::put_back_modes() {
  if (!held.wanted) return;
  held.wanted = 0;
  if (held.in_force) leave_modes();
  held.in_force = 0;
  held.enter_length = held.leave_length = 0;
}

void Terminal::turn_interrupt_keys_on() {
  termios modes{};
  if (held.wanted || !foreground() || tcgetattr(fd_, &modes) != 0 || (modes.c_lflag & ISIG) != 0) return;
  set_interrupt_flag(modes, true);
  while (tcsetattr(fd_, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

bool Terminal::set_mode_sequences(const std::string& enter, const std::string& leave) {
  if (!held.wanted || enter.size() > sizeof held.enter || leave.size() > sizeof held.leave) return false;
  // The stop and continue handlers never see a half-changed pair.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  sigaddset(&block, SIGCONT);
  sigprocmask(SIG_BLOCK, &block, &old);
  enter.copy(held.enter, enter.size());
  held.enter_length = enter.size();
  leave.copy(held.leave, leave.size());
  held.leave_length = leave.size();
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return true;
}

bool Terminal::set_way_in_sequence(const std::string& bytes) {
  if (bytes.size() > sizeof held.way_in) return false;
  held.way_in_length = 0;
  bytes.copy(held.way_in, bytes.size());
  held.way_in_length = static_cast<std::sig_atomic_t>(bytes.size());
  return true;
}

bool Terminal::set_way_out_sequence(const std::string& bytes) {
  if (bytes.size() > sizeof held.way_out) return false;
  // A stop or fault while the bytes change writes none of them.
  held.way_out_length = 0;
  bytes.copy(held.way_out, bytes.size());
  held.way_out_length = static_cast<std::sig_atomic_t>(bytes.size());
  return true;
}

void Terminal::size(int& columns, int& rows) const {
  winsize size{};
  if (fd_ >= 0 && ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 80;
    rows = 25;
  }
}

bool Terminal::write_all(const std::string& bytes) const { return korvel::write_all(fd_, bytes.data(), bytes.size()); }

Terminal::CursorReport Terminal::report_cursor(int& column, int& row, std::string& typed, int bound_ms,
                                               long long& round_trip_ms) {
  const auto find = [&column, &row](const std::string& bytes, std::size_t& start, std::size_t& length) {
    return find_cursor_report(bytes, start, length, column, row);
  };
  return ask("\x1b[6n", find, typed, bound_ms, round_trip_ms);
}

Terminal::CursorReport Terminal::ask(const std::string& query, const AnswerFinder& find, std::string& typed,
                                     int bound_ms, long long& round_trip_ms) {
  // A call that is ending does not ask: the answer would only slow its way out.
  if (!held.in_force || pending_signal() != 0 || !write_all(query)) return CursorReport::kNotAsked;
  return await(find, typed, bound_ms, round_trip_ms);
}

Terminal::CursorReport Terminal::await(const AnswerFinder& find, std::string& typed, int bound_ms,
                                       long long& round_trip_ms) {
  std::string bytes;
  const long long asked = now_ms();
  const long long deadline = asked + bound_ms;
  for (;;) {
    std::size_t start, length;
    if (find(bytes, start, length)) {
      typed += bytes.substr(0, start);
      typed += bytes.substr(start + length);
      round_trip_ms = now_ms() - asked;
      return CursorReport::kAnswered;
    }
    const long long left = deadline - now_ms();
    if (left <= 0 || pending_signal() != 0) break;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  typed += bytes;
  return pending_signal() != 0 ? CursorReport::kCutShort : CursorReport::kNoAnswer;
}

void terminal_modes_before_stop() {
  if (!held.in_force) return;
  write_sequences(held.way_out, static_cast<std::size_t>(held.way_out_length));
  leave_modes();
}

void terminal_modes_after_continue() {
  held.continued = 1;
  if (held.wanted && !held.in_force && in_foreground(held.fd)) {
    set_modes(held.ours);
    write_sequences(held.enter, held.enter_length);
    write_sequences(held.way_in, static_cast<std::size_t>(held.way_in_length));
    held.in_force = 1;
  }
}

bool terminal_take_continued() {
  if (!held.continued) return false;
  held.continued = 0;
  return true;
}

}  // namespace korvel
