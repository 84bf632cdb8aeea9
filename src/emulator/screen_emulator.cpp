// The emulator's cells as the display's; see screen_emulator.h.
#include "emulator/screen_emulator.h"

#include <algorithm>
#include <cstring>
#include <vterm.h>

#include "text/stand_in_characters.h"

namespace korvel {
namespace {

ScreenEmulator* emulator_of(void* user) { return static_cast<ScreenEmulator*>(user); }

}  // namespace

struct ScreenEmulator::Callbacks {
  static int putglyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    const std::uint32_t character = info->chars[0];
    const std::uint8_t code = character == 0 ? ' ' : session_cell_code(static_cast<char32_t>(character));
    if (info->width == 2 && e.insert_shift_.row == pos.row && e.insert_shift_.column == pos.col) {
      // In insert mode libvterm shifts the row by one cell for every character,
      // also for a wide one, which takes two: the other cell is made here.
      e.move_cells(pos.row, pos.col + 2, pos.row, pos.col + 1, 1, kScreenColumns - pos.col - 2);
      const std::size_t vacated = static_cast<std::size_t>(pos.row * kScreenColumns + pos.col + 1);
      if (pos.col + 1 < kScreenColumns) e.wide_[vacated] = false;
    }
    e.insert_shift_ = Cell{};
    e.edge_glyph_ = pos.col + info->width >= kScreenColumns ? Cell{pos.row, pos.col} : Cell{};
    e.edge_glyph_wide_ = info->width == 2;
    e.overwrite_wide_halves(pos.col, pos.row, info->width);
    e.set_cell(pos.col, pos.row, code, e.attribute_);
    if (!e.aligning_) {
      e.last_glyph_ = character;
      e.last_glyph_width_ = info->width;
    }
    e.at_right_edge_ = e.edge_glyph_.row >= 0;
    e.edge_autowrap_ = e.autowrap_;
    e.first_ = FirstCharacter{e.first_.glyphs + 1, character, pos.col, pos.row,
                              info->width == 1 && !info->dwl && !info->dhl && info->chars[1] == 0,
                              e.first_.moved_cells};
    // The second half of a wide character stays blank.
    if (info->width == 2) e.set_cell(pos.col + 1, pos.row, ' ', e.attribute_);
    if (pos.col >= 0 && pos.col < kScreenColumns && pos.row >= 0 && pos.row < kScreenRows) {
      e.wide_[static_cast<std::size_t>(pos.row * kScreenColumns + pos.col)] = info->width == 2;
      if (info->width == 2) e.wide_on_screen_ = true;
    }
    return 1;
  }

  static int movecursor(VTermPos pos, VTermPos, int, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    e.insert_shift_ = Cell{};
    if (pos.row != e.edge_glyph_.row || pos.col != e.edge_glyph_.column) e.at_right_edge_ = e.wrap_before_text_ = false;
    DisplayState& state = e.display_.state();
    state.cursor_column = static_cast<std::uint8_t>(std::clamp(pos.col + 1, 1, kScreenColumns));
    state.cursor_row = static_cast<std::uint8_t>(std::clamp(pos.row + 1, 1, kScreenRows));
    e.changed_ = true;
    return 1;
  }

  static int scrollrect(VTermRect rect, int downward, int rightward, void* user) {
    emulator_of(user)->first_.moved_cells = true;
    emulator_of(user)->cells_changed_ = true;
    if (downward == 0 && rightward == -1 && rect.end_row == rect.start_row + 1) {
      emulator_of(user)->insert_shift_ = Cell{rect.start_row, rect.start_col};
    }
    // A scroll of the whole screen goes through the display, so that the painter
    // scrolls the outer terminal instead of sending every cell again; any other is
    // done as a move and an erase.
    if (rect.start_row != 0 || rect.end_row != kScreenRows || rect.start_col != 0 ||
        rect.end_col != kScreenColumns || downward <= 0 || rightward != 0) {
      return 0;
    }
    emulator_of(user)->scroll_up_whole_screen(downward);
    return 1;
  }

  static int moverect(VTermRect dest, VTermRect src, void* user) {
    emulator_of(user)->first_.moved_cells = true;
    emulator_of(user)->move_cells(dest.start_row, dest.start_col, src.start_row, src.start_col,
                                  src.end_row - src.start_row, src.end_col - src.start_col);
    return 1;
  }

  static int erase(VTermRect rect, int, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    e.cells_changed_ = true;
    e.fill(rect.start_row, rect.end_row, rect.start_col, rect.end_col, e.erase_attribute_);
    return 1;
  }

  static int settermprop(VTermProp property, VTermValue* value, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    if (property == VTERM_PROP_CURSORVISIBLE) {
      DisplayState& state = e.display_.state();
      state.cursor_start = static_cast<std::uint8_t>(value->boolean ? state.cursor_start & ~0x20
                                                                    : state.cursor_start | 0x20);
      e.changed_ = true;
    } else if (property == VTERM_PROP_ALTSCREEN) {
      e.set_alternate_screen(value->boolean != 0);
    } else if (property == VTERM_PROP_MOUSE) {
      e.mouse_mode_ = value->number;
      e.input_modes_changed_ = true;
    }
    return 1;
  }

  static int bell(void* user) {
    ScreenEmulator& e = *emulator_of(user);
    e.display_.ring_bell();
    e.changed_ = true;
    return 1;
  }

  static void output(const char* bytes, std::size_t length, void* user) {
    emulator_of(user)->answers_.append(bytes, length);
  }
};

namespace {

const VTermStateCallbacks kCallbacks = {
    ScreenEmulator::Callbacks::putglyph,   ScreenEmulator::Callbacks::movecursor,
    ScreenEmulator::Callbacks::scrollrect, ScreenEmulator::Callbacks::moverect,
    ScreenEmulator::Callbacks::erase,      nullptr,
    nullptr,                               ScreenEmulator::Callbacks::settermprop,
    ScreenEmulator::Callbacks::bell,       nullptr,
    nullptr,
};

}  // namespace

ScreenEmulator::ScreenEmulator(bool utf8, TextPath text_path)
    : terminal_(vterm_new(kScreenRows, kScreenColumns)), text_path_(text_path), utf8_(utf8), tokenizer_(utf8) {
  vterm_set_utf8(terminal_, utf8 ? 1 : 0);
  vterm_output_set_callback(terminal_, Callbacks::output, this);
  state_ = vterm_obtain_state(terminal_);
  vterm_state_set_callbacks(state_, &kCallbacks, this);
  vterm_state_reset(state_, 1);
  save_default_cursor();
  display_ = Display();
  display_.forget_paint_events();
  changed_ = true;
}

ScreenEmulator::~ScreenEmulator() { vterm_free(terminal_); }

// libvterm inserts and deletes characters only where the cursor is inside the
// scrolling region; xterm does on any row (only left and right margins bound
// them), which the emulator does itself where libvterm did nothing.
void ScreenEmulator::shift_characters(bool insert, int count) {
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if (cursor.row < 0 || cursor.row >= kScreenRows || cursor.col < 0 || cursor.col >= kScreenColumns) return;
  const int shifted = std::min(count, kScreenColumns - cursor.col);
  const int kept = kScreenColumns - cursor.col - shifted;
  if (insert) {
    move_cells(cursor.row, cursor.col + shifted, cursor.row, cursor.col, 1, kept);
    fill(cursor.row, cursor.row + 1, cursor.col, cursor.col + shifted, erase_attribute_);
  } else {
    move_cells(cursor.row, cursor.col, cursor.row, cursor.col + shifted, 1, kept);
    fill(cursor.row, cursor.row + 1, kScreenColumns - shifted, kScreenColumns, erase_attribute_);
  }
}

// Erasing and inserting or deleting characters end a wrap pending at the right
// edge in xterm (the next character overwrites the last column); libvterm keeps
// it. Setting the column again ends it there too.
void ScreenEmulator::end_pending_wrap() {
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if ((cursor.col == kScreenColumns - 1 || on_wide_edge_glyph()) && !left_right_margins_) feed("\x1b[80G");
  at_right_edge_ = wrap_before_text_ = false;
}

bool ScreenEmulator::on_wide_edge_glyph() {
  if (!at_right_edge_ || !edge_glyph_wide_) return false;
  flush();
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  return cursor.row == edge_glyph_.row && cursor.col == edge_glyph_.column;
}

void ScreenEmulator::end_wrap_if_pending() {
  flush();
  if (at_right_edge_) end_pending_wrap();
}

std::uint8_t* ScreenEmulator::cells_at(int column, int row) {
  const int stored = row + first_row_ < kScreenRows ? row + first_row_ : row + first_row_ - kScreenRows;
  return display_.state().video_cells.data() + static_cast<std::size_t>((stored * kScreenColumns + column) * 2);
}

void ScreenEmulator::settle_rows() {
  if (first_row_ == 0 && rows_scrolled_ == 0) return;
  // In three copies: std::rotate would swap the cells one by one.
  std::uint8_t* const cells = display_.state().video_cells.data();
  const std::size_t first = static_cast<std::size_t>(first_row_) * kScreenColumns * 2;
  std::array<std::uint8_t, kCellBytes> turned;
  std::memcpy(turned.data(), cells, first);
  std::memmove(cells, cells + first, kCellBytes - first);
  std::memcpy(cells + kCellBytes - first, turned.data(), first);
  display_.note_scrolled_up(rows_scrolled_);
  first_row_ = 0;
  rows_scrolled_ = 0;
}

void ScreenEmulator::set_cell(int column, int row, std::uint8_t code, std::uint8_t attribute) {
  if (column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return;
  std::uint8_t* cell = cells_at(column, row);
  cell[0] = code;
  cell[1] = attribute;
  changed_ = true;
}

void ScreenEmulator::fill(int start_row, int end_row, int start_column, int end_column, std::uint8_t attribute) {
  const int first = std::max(start_column, 0), end = std::min(end_column, kScreenColumns);
  if (first >= end) return;
  for (int row = std::max(start_row, 0); row < std::min(end_row, kScreenRows); ++row) {
    std::uint8_t* cell = cells_at(first, row);
    for (int column = first; column < end; ++column) {
      *cell++ = ' ';
      *cell++ = attribute;
    }
    std::fill_n(wide_.begin() + row * kScreenColumns + first, end - first, false);
  }
  changed_ = true;
}

// A character written over one half of a wide character leaves the other half
// blank, cleared as an erase under the pen of the writing would, as xterm does.
void ScreenEmulator::overwrite_wide_halves(int column, int row, int width) {
  if (width < 1 || column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return;
  const std::size_t at = static_cast<std::size_t>(row * kScreenColumns + column);
  if (column > 0 && wide_[at - 1]) {
    set_cell(column - 1, row, ' ', erase_attribute_);
    wide_[at - 1] = false;
  }
  const int last = column + width - 1;  // the last cell the character takes
  if (last + 1 < kScreenColumns && wide_[at + static_cast<std::size_t>(width - 1)]) {
    set_cell(last + 1, row, ' ', erase_attribute_);
  }
  for (int i = 1; i < width && column + i < kScreenColumns; ++i) wide_[at + static_cast<std::size_t>(i)] = false;
}

// An erase, a delete or an insert that begins on the second half of a wide
// character blanks the whole of it, and an erase that ends on its first half
// blanks the second, as xterm does: libvterm would leave the other half standing.
void ScreenEmulator::blank_split_wide_characters(const Sequence& sequence) {
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if (cursor.row < 0 || cursor.row >= kScreenRows || cursor.col < 0 || cursor.col >= kScreenColumns) return;
  const char final = sequence.final;
  const bool erase = final == 'J' || final == 'K';
  const int mode = sequence.value(0, 0);
  bool* row = wide_.data() + cursor.row * kScreenColumns;
  if ((final == '@' || final == 'P' || final == 'X' || (erase && mode == 0)) && cursor.col > 0 && row[cursor.col - 1]) {
    set_cell(cursor.col - 1, cursor.row, ' ', erase_attribute_);
    row[cursor.col - 1] = false;
  }
  int last = -1;  // the last cell erased on the cursor's row, where it may be a first half
  if (final == 'X') last = std::min(cursor.col + std::max(sequence.value(0, 1), 1), kScreenColumns) - 1;
  if (erase && mode == 1) last = cursor.col;
  if (last >= 0 && last + 1 < kScreenColumns && row[last]) set_cell(last + 1, cursor.row, ' ', erase_attribute_);
}

void ScreenEmulator::move_cells(int dest_row, int dest_column, int src_row, int src_column, int rows,
                                int columns) {
  if (rows <= 0 || columns <= 0) return;
  const auto row_at = [this](int row, int column) { return cells_at(column, row); };
  const auto wide_at = [this](int row, int column) {
    return wide_.data() + static_cast<std::size_t>(row * kScreenColumns + column);
  };
  // Rows are copied in the order that never reads a row already overwritten.
  const bool upward = dest_row <= src_row;
  for (int i = 0; i < rows; ++i) {
    const int k = upward ? i : rows - 1 - i;
    std::memmove(row_at(dest_row + k, dest_column), row_at(src_row + k, src_column),
                 static_cast<std::size_t>(columns) * 2);
    std::memmove(wide_at(dest_row + k, dest_column), wide_at(src_row + k, src_column),
                 static_cast<std::size_t>(columns));
  }
  changed_ = true;
}

// The rows turn in their ring: the top one, blanked, becomes the bottom one.
void ScreenEmulator::scroll_up_whole_screen(int count) {
  const int scrolled = std::min(count, kScreenRows);
  for (int i = 0; i < scrolled; ++i) {
    std::uint8_t* cell = cells_at(0, 0);
    for (int column = 0; column < kScreenColumns; ++column) {
      *cell++ = ' ';
      *cell++ = erase_attribute_;
    }
    first_row_ = first_row_ + 1 < kScreenRows ? first_row_ + 1 : 0;
  }
  rows_scrolled_ += scrolled;
  if (wide_on_screen_) {
    std::move(wide_.begin() + scrolled * kScreenColumns, wide_.end(), wide_.begin());
    std::fill(wide_.end() - scrolled * kScreenColumns, wide_.end(), false);
  }
  changed_ = true;
}

// The alternate screen (full-screen programs) starts blank; leaving it brings the
// screen from before back.
void ScreenEmulator::set_alternate_screen(bool on) {
  if (on == alternate_) return;
  alternate_ = on;
  settle_rows();
  auto& cells = display_.state().video_cells;
  if (on) {
    primary_cells_ = cells;
    primary_wide_ = wide_;
    fill(0, kScreenRows, 0, kScreenColumns, 0x07);
  } else {
    cells = primary_cells_;
    wide_ = primary_wide_;
  }
  wide_on_screen_ = std::find(wide_.begin(), wide_.end(), true) != wide_.end();
  display_.mark_all_written();
  changed_ = true;
}

void ScreenEmulator::set_pen(const GraphicRendition& pen) {
  if (!pending_.empty()) flush();
  pen_ = pen;
  const PenColours colours = pen_.pen_colours();
  attribute_ = pen_attribute(colours);
  erase_attribute_ = erase_attribute(colours);
}

}  // namespace korvel
