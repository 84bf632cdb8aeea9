// The display's write rules and BIOS video functions; see display.h.
#include "platform/display.h"

#include <algorithm>
#include <cstring>

namespace korvel {

// Keeps a text screen as pairs of character and attribute bytes with a cursor counted from 1, and
// applies console output and a few BIOS video calls to it. A printed character passes from
// console_write_char through store_char to advance, which may go on to line_feed and scroll_up.
// Along the way written_ notes the cells that were stored and scrolls_ counts the scrolls.
DisplayState DisplayState::fresh() {
  DisplayState state;
  for (std::size_t i = 0; i < kCellBytes; i += 2) {
    state.video_cells[i] = ' ';
    state.video_cells[i + 1] = 0x07;
  }
  return state;
}

// Only bell, backspace, line feed and carriage return act as controls; any other code, tab and
// escape included, is stored as a cell. Backspace moves without erasing and stops at column 1.
void Display::console_write_char(std::uint8_t code, std::uint8_t attribute) {
  switch (code) {
    case 7:
      ring_bell();
      return;
    case 8:
      if (state_.cursor_column > 1) --state_.cursor_column;
      return;
    case 10:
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
  // Two bytes make a cell, hence the halving. The bit must be set before advance, which may scroll
  // and shift the bits along with the rows.
  written_.set(at / 2);
  advance(attribute);
}

// Wraps as soon as the last column is filled, so a character in the bottom right cell scrolls the
// screen at once.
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
    scroll_up(attribute);
  }
}

// A position outside the screen is ignored whole, which keeps the cursor within the range that
// offset is given.
void Display::go_to(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  state_.cursor_column = static_cast<std::uint8_t>(column);
  state_.cursor_row = static_cast<std::uint8_t>(row);
}

void Display::clear(std::uint8_t attribute) {
  for (std::size_t i = 0; i < kCellBytes; i += 2) {
    state_.video_cells[i] = ' ';
    state_.video_cells[i + 1] = attribute;
  }
  written_.set();
  state_.cursor_column = 1;
  state_.cursor_row = 1;
}

void Display::scroll_up(std::uint8_t attribute) {
  constexpr std::size_t kRowBytes = kScreenColumns * 2;
  auto& cells = state_.video_cells;
  // Source and destination overlap, so this has to be memmove, not memcpy.
  std::memmove(cells.data(), cells.data() + kRowBytes, kCellBytes - kRowBytes);
  for (std::size_t i = kCellBytes - kRowBytes; i < kCellBytes; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  // The written cells move up with their rows; the new bottom row is written.
  written_ >>= kScreenColumns;
  // The shift brought zeros in for the bottom row, whose cells were just blanked.
  for (std::size_t cell = (kScreenRows - 1) * kScreenColumns; cell < written_.size(); ++cell) written_.set(cell);
  ++scrolls_;
}

// AH selects the function and results go back in the same registers; an unhandled function leaves
// them as they were.
void Display::bios_call(VideoRegisters& registers) {
  switch (registers.ah()) {
    case 0x01:
      state_.cursor_start = registers.ch();
      state_.cursor_end = registers.cl();
      break;
    case 0x08:
      registers.set_al(char_at(state_.cursor_column, state_.cursor_row));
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
