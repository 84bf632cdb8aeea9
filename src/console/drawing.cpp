// Box and window drawing; see drawing.h.
//
// Every loop runs over unsigned 16-bit numbers from its start up to its end, both
// included, and is empty when the start is greater than the end; a start or end
// computed as x1 - 2 or x2 + 1 wraps round as a 16-bit number. Of each loop only the
// cells on the 80x25 screen are drawn, in the loop's own order: the range is cut to
// the screen first, so a loop that runs to 65535 costs no more than its visible part.
// A cell off the screen is neither read nor written and does not move the cursor,
// but the call still leaves set the colours its writes would have left.
#include "console/drawing.h"

#include <algorithm>
#include <array>

#include "console/console_helpers.h"
#include "display/display.h"

namespace korvel {
namespace {

// An upward loop from `first` to `last`, both included.
struct Span {
  std::uint16_t first;
  std::uint16_t last;

  bool empty() const { return first > last; }
  // The part of the loop that lies within 1..limit, in the same order.
  Span within(int limit) const {
    return {std::max<std::uint16_t>(first, 1), std::min<std::uint16_t>(last, static_cast<std::uint16_t>(limit))};
  }
};

std::uint16_t plus(std::uint16_t value, int step) { return static_cast<std::uint16_t>(value + step); }

bool column_on_screen(std::uint16_t x) { return x >= 1 && x <= kScreenColumns; }
bool row_on_screen(std::uint16_t y) { return y >= 1 && y <= kScreenRows; }

struct BorderSet {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

BorderSet border_set(std::uint16_t mode) {
  switch (mode) {
    case 1:
      return {218, 191, 192, 217, 196, 179};
    case 2:
      return {201, 187, 200, 188, 205, 186};
    case 3:
      return {178, 178, 178, 178, 178, 178};
    default: {
      const auto code = static_cast<std::uint8_t>(mode);
      return {code, code, code, code, code, code};
    }
  }
}

void set_colours(Console& console, std::uint16_t background, std::uint16_t foreground) {
  set_background(console, background);
  set_foreground(console, foreground);
}

// One code stored at the cursor in the colours already set.
void store_here(Console& console, std::uint8_t code) {
  const char c = static_cast<char>(code);
  console.console_store(TextString(std::string_view(&c, 1)));
}

// The same at a cell, for the cells of a run that share their colours.
void store_at(Console& console, std::uint16_t x, std::uint16_t y, std::uint8_t code) {
  console.console_goto(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
  store_here(console, code);
}

// One border or shadow cell, written as `write_at` writes but stored whatever the
// code: a border of code 10 or a shadow over a bell character is that character,
// not a line feed or a bell. Off the screen nothing happens.
void store_cell(Console& console, std::uint16_t x, std::uint16_t y, std::uint16_t background,
                std::uint16_t foreground, std::uint8_t code) {
  if (!column_on_screen(x) || !row_on_screen(y)) return;
  set_colours(console, background, foreground);
  store_at(console, x, y, code);
}

// A row's worth of one code.
std::array<char, kScreenColumns> border_run(std::uint8_t code) {
  std::array<char, kScreenColumns> run;
  run.fill(static_cast<char>(code));
  return run;
}

void store_row_span(Console& console, Span columns, std::uint16_t y, std::uint16_t background,
                    std::uint16_t foreground, std::uint8_t code) {
  if (columns.empty() || !row_on_screen(y)) return;
  const Span visible = columns.within(kScreenColumns);
  if (visible.empty()) return;
  // The cells of a row follow each other: one store from the first gives each the
  // same as a store of its own, the cursor ending where the last one leaves it.
  set_colours(console, background, foreground);
  console.console_goto(static_cast<std::uint8_t>(visible.first), static_cast<std::uint8_t>(y));
  const std::array<char, kScreenColumns> codes = border_run(code);
  console.console_store(TextString(std::string_view(codes.data(), visible.last - visible.first + 1u)));
}

void store_column_span(Console& console, std::uint16_t x, Span rows, std::uint16_t background,
                       std::uint16_t foreground, std::uint8_t code) {
  if (rows.empty() || !column_on_screen(x)) return;
  const Span visible = rows.within(kScreenRows);
  if (visible.empty()) return;
  set_colours(console, background, foreground);
  for (int y = visible.first; y <= visible.last; ++y) store_at(console, x, static_cast<std::uint16_t>(y), code);
}

// The shadow colours on the cells of columns x rows, column by column, each cell
// keeping the character it holds at the moment it is reached.
void recolour(Console& console, VideoRegisters& video_registers, Span columns, Span rows,
              std::uint16_t shadow_background, std::uint16_t shadow_foreground) {
  if (columns.empty() || rows.empty()) return;
  set_colours(console, shadow_background, shadow_foreground);
  const Span visible_columns = columns.within(kScreenColumns);
  const Span visible_rows = rows.within(kScreenRows);
  for (int x = visible_columns.first; x <= visible_columns.last; ++x) {
    for (int y = visible_rows.first; y <= visible_rows.last; ++y) {
      const auto column = static_cast<std::uint16_t>(x);
      const auto row = static_cast<std::uint16_t>(y);
      // Reading the character moved the cursor onto the cell.
      store_here(console, read_screen_char(console, video_registers, column, row));
    }
  }
}

}  // namespace

void draw_box(Console& console, VideoRegisters& video_registers, std::uint16_t x1, std::uint16_t y1,
              std::uint16_t x2, std::uint16_t y2, std::uint16_t background, std::uint16_t foreground,
              std::uint16_t mode) {
  if (x2 < x1 || y2 < y1) {
    console.console_write_line("Invalid Box Coordinates");
    return;
  }
  const BorderSet border = border_set(mode);
  cursor_off(console, video_registers);
  set_colours(console, background, foreground);

  store_cell(console, x1, y1, background, foreground, border.top_left);
  store_cell(console, x2, y1, background, foreground, border.top_right);
  store_cell(console, x1, y2, background, foreground, border.bottom_left);
  store_cell(console, x2, y2, background, foreground, border.bottom_right);

  const Span inner_columns{plus(x1, 1), plus(x2, -1)};
  const Span inner_rows{plus(y1, 1), plus(y2, -1)};
  store_row_span(console, inner_columns, y1, background, foreground, border.horizontal);
  store_row_span(console, inner_columns, y2, background, foreground, border.horizontal);
  store_column_span(console, x1, inner_rows, background, foreground, border.vertical);
  store_column_span(console, x2, inner_rows, background, foreground, border.vertical);
}

void draw_window(Console& console, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 std::uint16_t foreground, std::uint16_t background) {
  if (x2 < x1 || y2 < y1) {
    write_at(console, x1, y1, 0, 15, "Invalid Window Coordinates ");
    return;
  }
  set_colours(console, background, foreground);
  const Span columns = Span{x1, x2}.within(kScreenColumns);
  const Span rows = Span{y1, y2}.within(kScreenRows);
  if (columns.empty() || rows.empty()) return;
  // Each row is one write of code 0 from the window's first visible column.
  const TextString fill(std::string(static_cast<std::size_t>(columns.last - columns.first + 1), '\0'));
  for (int y = rows.first; y <= rows.last; ++y) {
    write_at(console, columns.first, static_cast<std::uint16_t>(y), background, foreground, fill);
  }
}

std::uint8_t read_screen_char(Console& console, VideoRegisters& video_registers, std::uint16_t column,
                              std::uint16_t row) {
  console.console_goto(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
  video_registers = VideoRegisters{};
  video_registers.set_ah(0x08);
  video_registers.set_bh(0);
  console.video_bios_call(video_registers);
  return video_registers.al();
}

void draw_shadowed_window(Console& console, VideoRegisters& video_registers, std::uint16_t x1, std::uint16_t y1,
                          std::uint16_t x2, std::uint16_t y2, std::uint16_t foreground, std::uint16_t background,
                          std::uint16_t shadow_background, std::uint16_t shadow_foreground, std::uint16_t side) {
  if (x2 < x1 || y2 < y1) {
    write_at(console, x1, y1, 0, 15, "Invalid Window Coordinates ");
    return;
  }
  draw_window(console, x1, y1, x2, y2, foreground, background);

  const ShadowCells shadow = shadow_cells(x1, y1, x2, y2, side);
  recolour(console, video_registers, Span{shadow.strip_x1, shadow.strip_x2}, Span{shadow.strip_y1, shadow.strip_y2},
           shadow_background, shadow_foreground);
  recolour(console, video_registers, Span{shadow.bottom_x1, shadow.bottom_x2}, Span{shadow.bottom_y, shadow.bottom_y},
           shadow_background, shadow_foreground);
}

ShadowCells shadow_cells(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, std::uint16_t side) {
  const bool left = side == 1;
  const std::uint16_t below = plus(y2, 1);
  if (left) return {plus(x1, -2), plus(x1, -1), plus(y1, 1), below, plus(x1, -2), plus(x2, -2), below};
  return {plus(x2, 1), plus(x2, 2), plus(y1, 1), below, plus(x1, 2), plus(x2, 2), below};
}

}  // namespace korvel
