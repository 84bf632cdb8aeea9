// The cursor where libvterm 0.1.4 moves it otherwise than xterm: relative moves
// up and down stop at the scrolling margins, origin mode (kept here, libvterm's
// own stays off) places the cursor relative to the margins and reports it so,
// and autowrap switched at the right edge settles the wrap waiting there as xterm
// does. libvterm keeps the margins; the emulator asks it for them with its own
// status requests; see screen_emulator.h.
#include <vterm.h>

#include <algorithm>
#include <charconv>

#include "emulator/screen_emulator.h"

namespace korvel {
namespace {

// The two numbers of a status report ("1$r" T ";" B) after `from`, or false.
bool numbers_after(std::string_view reply, std::string_view marker, std::size_t from, int& first, int& second,
                   std::size_t& end) {
  const std::size_t at = reply.find(marker, from);
  if (at == std::string_view::npos) return false;
  const char* p = reply.data() + at + marker.size();
  const char* last = reply.data() + reply.size();
  auto result = std::from_chars(p, last, first);
  if (result.ec != std::errc() || result.ptr == last || *result.ptr != ';') return false;
  result = std::from_chars(result.ptr + 1, last, second);
  if (result.ec != std::errc()) return false;
  end = static_cast<std::size_t>(result.ptr - reply.data());
  return true;
}

}  // namespace

ScreenEmulator::Margins ScreenEmulator::margins() {
  flush();
  const std::size_t before = answers_.size();
  std::string query = "\x1bP$qr\x1b\\";
  if (left_right_margins_) query += "\x1bP$qs\x1b\\";
  vterm_input_write(terminal_, query.data(), query.size());
  const std::string_view reply = std::string_view(answers_).substr(before);
  Margins found;
  int first = 0, second = 0;
  std::size_t end = 0;
  if (numbers_after(reply, "1$r", 0, first, second, end)) {
    found.top = first - 1;
    found.bottom = second - 1;
  }
  if (left_right_margins_ && numbers_after(reply, "1$r", end, first, second, end)) {
    found.left = first - 1;
    found.right = second - 1;
  }
  answers_.resize(before);
  return found;
}

// In xterm CUU stops at the top margin where the cursor starts at or below it,
// else at the top of the screen, and CUD likewise at the bottom margin, in origin
// mode too; libvterm stops only at the screen's edges.
void ScreenEmulator::move_vertically(const Sequence& sequence) {
  const Margins m = margins();
  const bool line = sequence.final == 'E' || sequence.final == 'F';  // CNL, CPL: to the line's start
  std::string bytes;
  const int count = std::max(sequence.value(0, 1), 1);
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  int row;
  if (sequence.final == 'A' || sequence.final == 'F') {
    row = std::max(cursor.row - count, cursor.row >= m.top ? m.top : 0);
  } else {
    row = std::min(cursor.row + count, cursor.row <= m.bottom ? m.bottom : kScreenRows - 1);
  }
  if (line) bytes.push_back('\r');
  bytes.append("\x1b[");
  bytes.append(std::to_string(row + 1));
  bytes.push_back('d');
  feed(bytes);
  // A move that goes nowhere still ends a wrap pending at the right edge.
  if (row == cursor.row && !line) end_pending_wrap();
}

void ScreenEmulator::report_cursor(const Sequence& sequence) {
  if (!origin_) {
    std::string bytes;
    sequence.append_control_sequence(bytes);
    feed(bytes);
    return;
  }
  const Margins m = margins();
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  answers_ += "\x1b[";
  if (sequence.leader == '?') answers_ += '?';
  answers_ += std::to_string(cursor.row - m.top + 1);
  answers_ += ';';
  answers_ += std::to_string(cursor.col - m.left + 1);
  answers_ += 'R';
}

// xterm keeps the wrap pending after a character printed in the last column
// whatever autowrap is, and wraps at the next character only if autowrap is on by
// then; libvterm decides when it prints. Switched off, libvterm's pending wrap is
// ended (the next character overwrites the last column); switched on after a
// character printed without it, the wrap is made before the next text.
void ScreenEmulator::switch_autowrap(bool on) {
  flush();  // for the character printed last
  if (on != autowrap_ && at_right_edge_ && !left_right_margins_) {
    if (!on && edge_autowrap_) {
      feed("\x1b[80G");
      edge_autowrap_ = false;
    }
    if (on && !edge_autowrap_) wrap_before_text_ = true;
  }
  if (!on) wrap_before_text_ = false;
  autowrap_ = on;
}

void ScreenEmulator::end_wrap_after_move() {
  if (!at_right_edge_ && !pending_holds_text_) return;
  flush();
  at_right_edge_ = wrap_before_text_ = false;
}

// A restore puts origin mode and the pen back as they were saved, as xterm saves
// them with the cursor.
void ScreenEmulator::restore_modes(const SavedCursor& saved) {
  origin_ = saved.origin;
  set_pen(saved.pen);
}

void ScreenEmulator::keep_above_bottom_margin(const SavedCursor& saved) {
  if (!saved.origin) return;
  const Margins m = margins();
  if (saved.row > m.bottom) {
    feed("\x1b[" + std::to_string(m.bottom + 1) + ";" + std::to_string(saved.column + 1) + "H");
  }
}

// CUP, HVP and VPA count from the margins and stay inside them; with left and
// right margins, so do CHA, HPA and HPR for the column. CHA, HPA and HPR keep the
// cursor's row, brought into the region where it stands outside (a cursor
// restored above it), as xterm does. Setting the margins homes the cursor to
// them.
bool ScreenEmulator::place_in_origin_mode(const Sequence& sequence) {
  if (!origin_ || sequence.leader != 0 || sequence.intermediate_count != 0) return false;
  const char final = sequence.final;
  const bool rows = final == 'H' || final == 'f' || final == 'd';
  const bool columns = final == 'G' || final == '`' || final == 'a';
  const bool margins_set = final == 'r' || (final == 's' && left_right_margins_);
  if (margins_set) {
    std::string bytes;
    sequence.append_control_sequence(bytes);
    feed(bytes);
    go_home();
    return true;
  }
  if (!rows && !columns) return false;
  const Margins m = margins();
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  const bool outside = cursor.row < m.top || cursor.row > m.bottom;
  if (columns && !outside && !left_right_margins_) return false;
  const auto at = [&sequence](int i) { return std::max(sequence.value(i, 1), 1) - 1; };
  const auto column_of = [&](int given) { return left_right_margins_ ? std::min(m.left + given, m.right) : given; };
  std::string bytes = "\x1b[";
  if (final == 'd') {
    bytes += std::to_string(std::min(m.top + at(0), m.bottom) + 1) + "d";
  } else if (columns) {
    const int right = left_right_margins_ ? m.right : kScreenColumns - 1;
    const int column = final == 'a' ? std::min(cursor.col + std::max(sequence.value(0, 1), 1), right) : column_of(at(0));
    if (outside) bytes += std::to_string(std::clamp(cursor.row, m.top, m.bottom) + 1) + ";";
    bytes += std::to_string(column + 1) + (outside ? "H" : "G");
  } else {
    bytes += std::to_string(std::min(m.top + at(0), m.bottom) + 1) + ";" + std::to_string(column_of(at(1)) + 1) + "H";
  }
  feed(bytes);
  return true;
}

void ScreenEmulator::go_home() {
  if (!origin_) {
    feed("\x1b[H");
    return;
  }
  const Margins m = margins();
  feed("\x1b[" + std::to_string(m.top + 1) + ";" + std::to_string(m.left + 1) + "H");
}

}  // namespace korvel
