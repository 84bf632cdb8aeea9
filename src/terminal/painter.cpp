// Painting the display as the difference from what the terminal shows; see painter.h.
#include "terminal/painter.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "text/cp437.h"

namespace korvel {
namespace {

void append_number(std::string& out, int value) { out += std::to_string(value); }

// The character set is read from the locale's name (LC_ALL, else LC_CTYPE, else
// LANG, as the C library chooses it) rather than by loading the locale: a call
// must start fast, and every UTF-8 locale says so in its name.
bool locale_is_utf8() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
  }
  if (name == nullptr) return false;
  std::string lowered(name);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::string_view codeset = std::string_view(lowered).substr(0, lowered.find('@'));
  return codeset.find(".utf-8") != std::string_view::npos || codeset.find(".utf8") != std::string_view::npos;
}

}  // namespace

PaintStyle paint_style_from_environment() {
  PaintStyle style;
  style.colour = colour_mode_from_environment();
  style.utf8 = locale_is_utf8();
  return style;
}

CursorCell terminal_cursor_cell(const DisplayState& state, int columns, int rows) {
  const int visible_columns = std::clamp(columns, 1, kScreenColumns);
  const int visible_rows = std::clamp(rows, 1, kScreenRows);
  if (state.cursor_column <= visible_columns && state.cursor_row <= visible_rows) {
    return {state.cursor_column, state.cursor_row};
  }
  return {1, std::min<int>(state.cursor_row, visible_rows)};
}

Painter::Painter(PaintStyle style) : style_(style) { forget_shown(); }

void Painter::make_glyphs() {
  glyphs_made_ = true;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    std::string glyph;
    if (code == 0 || code == 255) {
      glyph.push_back(' ');
    } else if (style_.utf8) {
      append_utf8(glyph, cp437_to_unicode(byte));
    } else {
      glyph.push_back(cp437_to_ascii(byte));
    }
    Glyph& made = glyphs_[static_cast<std::size_t>(code)];
    made.size = static_cast<std::uint8_t>(glyph.copy(made.bytes, sizeof made.bytes));
  }
}

void Painter::assume_shown(const DisplayState& state) {
  for (std::size_t cell = 0; cell < shown_.size(); ++cell) {
    shown_[cell] = static_cast<std::uint32_t>(state.video_cells[cell * 2] | (state.video_cells[cell * 2 + 1] << 8));
  }
  shown_columns_ = kScreenColumns;
  shown_rows_ = kScreenRows;
  // Where the cursor is the terminal alone knows (text may have moved it since):
  // the first movement is absolute unless the terminal has said.
  cursor_column_ = cursor_row_ = -1;
  cursor_visible_ = state.cursor_visible();
  visibility_known_ = true;
}

void Painter::assume_cursor(int column, int row) {
  cursor_column_ = column - 1;
  cursor_row_ = row - 1;
}

void Painter::forget_shown() {
  shown_.fill(kUnknown);
  shown_columns_ = shown_rows_ = 0;
  cursor_column_ = cursor_row_ = -1;
  visibility_known_ = false;
}

void Painter::move_to(int column, int row, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) return;
  out += "\x1b[";
  if (row == cursor_row_ && cursor_column_ >= 0 && column > cursor_column_) {
    if (column - cursor_column_ > 1) append_number(out, column - cursor_column_);
    out.push_back('C');
  } else {
    if (row > 0 || column > 0) append_number(out, row + 1);
    if (column > 0) {
      out.push_back(';');
      append_number(out, column + 1);
    }
    out.push_back('H');
  }
  cursor_column_ = column;
  cursor_row_ = row;
}

// The display scrolled `count` rows: so do the terminal's top `rows` rows, inside a
// scroll region so that the rows below stay. The rows that come in are not known.
void Painter::scroll(int count, int rows, std::string& out) {
  if (count >= rows) {
    std::fill(shown_.begin(), shown_.begin() + rows * kScreenColumns, kUnknown);
    return;
  }
  out += "\x1b[1;";
  append_number(out, rows);
  out += "r\x1b[";
  append_number(out, rows);
  out += "H";
  out.append(static_cast<std::size_t>(count), '\n');
  out += "\x1b[r";
  std::copy(shown_.begin() + count * kScreenColumns, shown_.begin() + rows * kScreenColumns, shown_.begin());
  std::fill(shown_.begin() + (rows - count) * kScreenColumns, shown_.begin() + rows * kScreenColumns, kUnknown);
  // Setting the scroll region homes the cursor.
  cursor_column_ = 0;
  cursor_row_ = 0;
}

void Painter::paint(Display& display, int columns, int rows, std::string& out, bool place_cursor) {
  if (!glyphs_made_) make_glyphs();
  const DisplayState& state = display.state();
  const int visible_columns = std::clamp(columns, 1, kScreenColumns);
  const int visible_rows = std::clamp(rows, 1, kScreenRows);

  // What the model covers beyond the part seen last time is not known.
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (row >= shown_rows_ || column >= shown_columns_) shown_[row * kScreenColumns + column] = kUnknown;
    }
  }
  shown_columns_ = visible_columns;
  shown_rows_ = visible_rows;

  out.append(static_cast<std::size_t>(std::min(display.bells_since_paint(), kMaxBellsPerPaint)), '\a');
  const std::size_t cells_start = out.size();
  if (display.scrolls_since_paint() > 0) scroll(display.scrolls_since_paint(), visible_rows, out);

  // An erase to the end of a row or of the screen stays within the part shown only
  // where the terminal is no larger than the screen.
  const Area area{visible_columns, visible_rows, columns, columns <= kScreenColumns,
                  columns <= kScreenColumns && rows <= kScreenRows};
  int rendition = -1;
  settled_.fill(false);
  if (all_need_sending(display, 0, visible_rows, area)) {
    send_shorter(display, 0, visible_rows, area, rendition, out);
  } else {
    send_rows(display, 0, visible_rows, area, rendition, out);
  }
  if (rendition >= 0) out += "\x1b[m";
  display.forget_paint_events();

  if (!place_cursor) {
    // DECSC before the first movement, DECRC after the last: the terminal's cursor
    // (and the shell's colours) come back as they were.
    if (out.size() > cells_start) {
      out.insert(cells_start, "\x1b" "7");
      out += "\x1b" "8";
    }
    cursor_column_ = cursor_row_ = -1;
  } else {
    const CursorCell cursor = terminal_cursor_cell(state, columns, rows);
    move_to(cursor.column - 1, cursor.row - 1, out);
  }
  if (!visibility_known_ || cursor_visible_ != state.cursor_visible()) {
    out += state.cursor_visible() ? "\x1b[?25h" : "\x1b[?25l";
    cursor_visible_ = state.cursor_visible();
    visibility_known_ = true;
  }
}

}  // namespace korvel
