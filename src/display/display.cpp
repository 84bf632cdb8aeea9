// The display's write rules and BIOS video functions; see display.h.
#include "display/display.h"

#include <algorithm>
#include <cstring>

namespace korvel {

DisplayState DisplayState::fresh() {
  DisplayState state;
  // Cells are character, attribute pairs, and the member initialiser leaves them all zero, so each
  // gets a space in attribute 0x07 here; the other fields keep their defaults.
  for (std::size_t i = 0; i < kCellBytes; i += 2) {
    state.video_cells[i] = ' ';
    state.video_cells[i + 1] = 0x07;
  }
  return state;
}

void Display::console_write_char(std::uint8_t code, std::uint8_t attribute) {
  switch (code) {
    case 7:
      ring_bell();
      return;
    case 8:
      // Back stops at column 1 instead of climbing to the row above, and it erases nothing.
      if (state_.cursor_column > 1) --state_.cursor_column;
      return;
    case 10:
      // The column stays as it is; the attribute matters only if the move scrolls and a blank row
      // has to be filled.
      line_feed(attribute);
      return;
    case 13:
      state_.cursor_column = 1;
      return;
    default:
      store_char(code, attribute);
  }
}

void Display::store_char(std::uint8_t code, std::uint8_t attribute) {
  const std::size_t at = offset(state_.cursor_column, state_.cursor_row);
  state_.video_cells[at] = code;
  state_.video_cells[at + 1] = attribute;
  // The offset counts bytes, two per cell, so half of it is the cell's index. The mark is set
  // before advancing, because a scroll moves the marks up along with the cells.
  written_[at / 2] = true;
  advance(attribute);
}

// Needs the cursor on the screen. From column 78 the room is 2, so at most columns 78 and 79 are
// filled and the cursor ends on 80; from column 80 the room is 0 and nothing is stored.
std::size_t Display::store_within_row(std::string_view codes, std::uint8_t attribute, bool stop_at_acting_codes) {
  // The last column is left to store_char, which wraps the cursor and may scroll.
  const std::size_t room = std::min<std::size_t>(codes.size(), kScreenColumns - state_.cursor_column);
  const std::size_t at = offset(state_.cursor_column, state_.cursor_row);
  std::uint8_t* const cells = state_.video_cells.data() + at;
  bool* const written = written_.data() + at / 2;
  std::size_t n = room;
  if (stop_at_acting_codes) {
    // The run ends before the first acting code, and is empty when the text starts with one.
    n = 0;
    while (n < room && !console_code_acts(static_cast<std::uint8_t>(codes[n]))) ++n;
  }
  // A loop of a known length, which the compiler turns into wide stores.
  for (std::size_t k = 0; k < n; ++k) {
    cells[2 * k] = static_cast<std::uint8_t>(codes[k]);
    cells[2 * k + 1] = attribute;
    written[k] = true;
  }
  state_.cursor_column = static_cast<std::uint8_t>(state_.cursor_column + n);
  return n;
}

void Display::console_write_text(std::string_view codes, std::uint8_t attribute) {
  put_text(codes, attribute, true);
}

void Display::store_text(std::string_view codes, std::uint8_t attribute) { put_text(codes, attribute, false); }

void Display::put_text(std::string_view codes, std::uint8_t attribute, bool codes_act) {
  // A single cell, as borders and shadows are drawn, needs no run.
  if (codes.size() == 1) {
    const auto code = static_cast<std::uint8_t>(codes.front());
    codes_act ? console_write_char(code, attribute) : store_char(code, attribute);
    return;
  }
  // Every pass takes at least one code, so the loop ends. "abcd" from column 78 goes as the run
  // "ab", then an empty run at column 80 sends "c" through the single-character path, which wraps,
  // and "d" is a new run on the next row.
  while (!codes.empty()) {
    const std::size_t stored = store_within_row(codes, attribute, codes_act);
    codes.remove_prefix(stored);
    if (stored == 0) {
      const auto code = static_cast<std::uint8_t>(codes.front());
      codes_act ? console_write_char(code, attribute) : store_char(code, attribute);
      codes.remove_prefix(1);
    }
  }
}

void Display::advance(std::uint8_t attribute) {
  if (state_.cursor_column < kScreenColumns) {
    ++state_.cursor_column;
    return;
  }
  state_.cursor_column = 1;
  line_feed(attribute);
}

void Display::line_feed(std::uint8_t attribute) {
  if (state_.cursor_row < kScreenRows) {
    ++state_.cursor_row;
  } else {
    // The cursor's row stays at 25, since the text has moved up beneath it.
    scroll_up(attribute);
  }
}

void Display::put_cells(int column, int row, std::string_view codes, std::uint8_t attribute) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  // From column 78 this leaves 3 cells. The range check above comes first, as a column past 81
  // would make the difference negative and turn it into a huge unsigned size.
  const std::size_t count = std::min<std::size_t>(codes.size(), kScreenColumns - column + 1);
  const std::size_t at = offset(column, row);
  for (std::size_t k = 0; k < count; ++k) {
    state_.video_cells[at + 2 * k] = static_cast<std::uint8_t>(codes[k]);
    state_.video_cells[at + 2 * k + 1] = attribute;
    written_[at / 2 + k] = true;
  }
}

void Display::go_to(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  state_.cursor_column = static_cast<std::uint8_t>(column);
  state_.cursor_row = static_cast<std::uint8_t>(row);
}

void Display::clear(std::uint8_t attribute) {
  // The first row cell by cell, then every other row as a copy of it.
  constexpr std::size_t kRowBytes = kScreenColumns * 2;
  std::uint8_t* const cells = state_.video_cells.data();
  for (std::size_t i = 0; i < kRowBytes; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  for (std::size_t row = 1; row < kScreenRows; ++row) std::memcpy(cells + row * kRowBytes, cells, kRowBytes);
  written_.fill(true);
  state_.cursor_column = 1;
  state_.cursor_row = 1;
}

void Display::scroll_up(std::uint8_t attribute) {
  constexpr std::size_t kRowBytes = kScreenColumns * 2;
  auto& cells = state_.video_cells;
  // Source and target overlap, 3840 bytes moving up by 160, which memmove allows and memcpy does
  // not.
  std::memmove(cells.data(), cells.data() + kRowBytes, kCellBytes - kRowBytes);
  for (std::size_t i = kCellBytes - kRowBytes; i < kCellBytes; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  note_scrolled_up(1);
}

void Display::note_scrolled_up(int count) {
  // The written cells move up with their rows; the new bottom rows are written.
  const std::size_t moved = static_cast<std::size_t>(std::min(count, kScreenRows)) * kScreenColumns;
  std::copy(written_.begin() + static_cast<std::ptrdiff_t>(moved), written_.end(), written_.begin());
  std::fill(written_.end() - static_cast<std::ptrdiff_t>(moved), written_.end(), true);
  scrolls_ += count;
}

void Display::bios_call(VideoRegisters& registers) {
  switch (registers.ah()) {
    case 0x01:
      state_.cursor_start = registers.ch();
      state_.cursor_end = registers.cl();
      break;
    case 0x03:
      registers.cx = static_cast<std::uint16_t>(state_.cursor_start << 8 | state_.cursor_end);
      // The BIOS counts from 0 with the row in the high byte: column 3, row 4 gives 0x0302.
      registers.dx = static_cast<std::uint16_t>((state_.cursor_row - 1) << 8 | (state_.cursor_column - 1));
      break;
    case 0x08:
      registers.set_al(char_at(state_.cursor_column, state_.cursor_row));
      // The attribute replaces the function number in AH, so a caller must set AH again before its
      // next call.
      registers.set_ah(attribute_at(state_.cursor_column, state_.cursor_row));
      break;
    case 0x0F:
      registers.set_al(state_.video_mode);
      registers.set_ah(kScreenColumns);
      registers.set_bh(0);
      break;
    default:
      break;
  }
}

}  // namespace korvel
