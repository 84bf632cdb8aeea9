// How the painter sends the cells that need sending, row by row: a run of like
// cells as the terminal's own erase (to the end of the row or screen, or of a
// number of cells) or repeat where it has them and the cells come out the same;
// and, where a whole row or the whole screen needs sending, its commonest blanks
// erased first in one go when that comes out shorter. See painter.h.
#include <array>
#include <cstdlib>

#include "terminal/painter.h"

namespace korvel {
namespace {

void append_count(std::string& out, int value, char final) {
  out += "\x1b[";
  out += std::to_string(value);
  out += final;
}

int digit_count(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// What a movement of the cursor along a row costs at most.
constexpr int kMovementBytes = 5;

std::size_t cell_at(int column, int row) { return static_cast<std::size_t>(row * kScreenColumns + column); }

}  // namespace

const TerminalCapabilities& Painter::capabilities() {
  if (!style_.capabilities) {
    style_.capabilities = within_tmux(terminal_capabilities(std::getenv("TERM")), std::getenv("TMUX"));
  }
  return *style_.capabilities;
}

std::uint32_t Painter::wanted(const Display& display, std::size_t cell) {
  const auto& cells = display.state().video_cells;
  return static_cast<std::uint32_t>(cells[cell * 2] | (cells[cell * 2 + 1] << 8));
}

bool Painter::needs_sending(const Display& display, std::size_t cell) const {
  return !settled_[cell] && (shown_[cell] != wanted(display, cell) || display.written_since_paint(cell));
}

bool Painter::all_need_sending(const Display& display, int first_row, int last_row, const Area& area) const {
  for (int row = first_row; row < last_row; ++row) {
    for (int column = 0; column < area.columns; ++column) {
      if (!needs_sending(display, cell_at(column, row))) return false;
    }
  }
  return true;
}

bool Painter::blank(const Display& display, std::size_t cell) const {
  return glyphs_[display.state().video_cells[cell * 2]].view() == " ";
}

void Painter::settle(const Display& display, std::size_t cell) {
  settled_[cell] = true;
  shown_[cell] = wanted(display, cell);
}

int Painter::run_length(const Display& display, std::size_t first, int room) const {
  const auto& cells = display.state().video_cells;
  const std::string_view look = glyphs_[cells[first * 2]].view();
  int length = 1;
  for (std::size_t cell = first + 1; length < room; ++cell, ++length) {
    if (!needs_sending(display, cell) || cells[cell * 2 + 1] != cells[first * 2 + 1] ||
        glyphs_[cells[cell * 2]].view() != look) {
      break;
    }
  }
  return length;
}

bool Painter::erases_exactly(std::uint8_t attribute) {
  // An erased cell is blank in the current background colour (the terminal's own
  // without bce), and neither blinks nor is reversed.
  if ((attribute & 0x80) != 0) return false;
  if (style_.colour == ColourMode::kNone) return (attribute & 0x70) == 0;
  return capabilities().bce;
}

int Painter::send_run(const Display& display, int row, int column, const Area& area, std::string& out) {
  const std::size_t first = cell_at(column, row);
  const std::uint8_t attribute = display.state().video_cells[first * 2 + 1];
  const Glyph& glyph = glyphs_[display.state().video_cells[first * 2]];
  const int length = run_length(display, first, area.columns - column);
  // An erase is shorter than blanks from four on: shorter runs do not need to know
  // what the terminal can do.
  if (length > 3 && blank(display, first) && erases_exactly(attribute)) {
    const TerminalCapabilities& can = capabilities();
    if (column + length == area.columns && can.el && area.erase_to_row_end) {
      // The rest of the screen alike as well: one erase for all of it.
      bool below = can.ed && area.erase_to_screen_end;
      for (int next = row + 1; next < area.rows && below; ++next) {
        const std::size_t start = cell_at(0, next);
        below = display.state().video_cells[start * 2 + 1] == attribute && blank(display, start) &&
                run_length(display, start, area.columns) == area.columns;
      }
      out += below ? "\x1b[J" : "\x1b[K";
      for (int next = row; next < (below ? area.rows : row + 1); ++next) {
        for (int k = next == row ? column : 0; k < area.columns; ++k) settle(display, cell_at(k, next));
      }
      return length;
    }
    // The erase leaves the cursor where it is: worth it when it and the movement
    // past the cells cost less than the blanks.
    if (can.ech && 3 + digit_count(length) + kMovementBytes < length) {
      append_count(out, length, 'X');
      for (int k = 0; k < length; ++k) settle(display, first + static_cast<std::size_t>(k));
      return length;
    }
  }
  out += glyph.view();
  // A repeat that ends one column before the terminal's right margin is taken by
  // some terminals (libvterm) as reaching the margin: the next character would
  // wrap. Such a run leaves its last cell to be sent as a character.
  const int repeats = column + length == area.terminal_columns - 1 ? length - 2 : length - 1;
  int sent = 1;
  const bool can_repeat = capabilities().rep && (glyph.size == 1 || !capabilities().rep_one_byte_only);
  if (repeats > 0 && 3 + digit_count(repeats) < repeats * glyph.size && can_repeat) {
    append_count(out, repeats, 'b');
    sent = repeats + 1;
  }
  for (int k = 0; k < sent; ++k) shown_[first + static_cast<std::size_t>(k)] = wanted(display, first + k);
  // At the last column of the part shown the terminal may wait to wrap: the next
  // cell is always reached by moving the cursor.
  if (column + sent < area.columns) {
    cursor_column_ = column + sent;
  } else {
    cursor_column_ = cursor_row_ = -1;
  }
  return sent;
}

void Painter::send_row(const Display& display, int row, const Area& area, int& rendition, std::string& out) {
  const auto& cells = display.state().video_cells;
  for (int column = 0; column < area.columns;) {
    const std::size_t cell = cell_at(column, row);
    if (!needs_sending(display, cell)) {
      ++column;
      continue;
    }
    if (row == cursor_row_ && column > cursor_column_ && cursor_column_ >= 0) {
      // Bridge a short gap of unchanged cells in the current colours by sending
      // them again when that is no longer than a cursor movement.
      std::size_t bridge = 0;
      bool same_colours = rendition >= 0;
      for (int k = cursor_column_; k < column && same_colours; ++k) {
        same_colours = cells[cell_at(k, row) * 2 + 1] == rendition;
        bridge += glyphs_[cells[cell_at(k, row) * 2]].size;
      }
      if (same_colours && bridge <= 4) {
        for (int k = cursor_column_; k < column; ++k) out += glyphs_[cells[cell_at(k, row) * 2]].view();
        cursor_column_ = column;
      }
    }
    move_to(column, row, out);
    append_rendition(out, rendition, cells[cell * 2 + 1], style_.colour);
    rendition = cells[cell * 2 + 1];
    column += send_run(display, row, column, area, out);
  }
}

void Painter::send_rows(const Display& display, int first_row, int last_row, const Area& area, int& rendition,
                        std::string& out) {
  for (int row = first_row; row < last_row; ++row) {
    if (all_need_sending(display, row, row + 1, area)) {
      send_shorter(display, row, row + 1, area, rendition, out);
    } else {
      send_row(display, row, area, rendition, out);
    }
  }
}

bool Painter::erase_blanks(const Display& display, int first_row, int last_row, const Area& area, int& rendition,
                           std::string& out) {
  const auto& cells = display.state().video_cells;
  std::array<int, 256> blanks{};
  for (int row = first_row; row < last_row; ++row) {
    for (int column = 0; column < area.columns; ++column) {
      const std::size_t cell = cell_at(column, row);
      if (blank(display, cell)) ++blanks[cells[cell * 2 + 1]];
    }
  }
  int commonest = -1;
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (blanks[attribute] > 1 && (commonest < 0 || blanks[attribute] > blanks[commonest]) &&
        erases_exactly(static_cast<std::uint8_t>(attribute))) {
      commonest = attribute;
    }
  }
  if (commonest < 0) return false;
  const TerminalCapabilities& can = capabilities();
  const char* erase = nullptr;
  std::string cells_erase;
  if (last_row - first_row > 1) {
    if (can.ed && area.erase_to_screen_end && last_row == area.rows) erase = "\x1b[J";
  } else if (can.el && area.erase_to_row_end) {
    erase = "\x1b[K";
  } else if (can.ech) {
    append_count(cells_erase, area.columns, 'X');
    erase = cells_erase.c_str();
  }
  if (erase == nullptr) return false;
  move_to(0, first_row, out);
  append_rendition(out, rendition, static_cast<std::uint8_t>(commonest), style_.colour);
  rendition = commonest;
  out += erase;
  for (int row = first_row; row < last_row; ++row) {
    for (int column = 0; column < area.columns; ++column) {
      const std::size_t cell = cell_at(column, row);
      if (blank(display, cell) && cells[cell * 2 + 1] == commonest) settle(display, cell);
    }
  }
  return true;
}

Painter::Snapshot Painter::snapshot(int first_row, int last_row, int rendition) const {
  Snapshot taken{{}, {}, cursor_column_, cursor_row_, rendition};
  const std::size_t from = cell_at(0, first_row), to = cell_at(0, last_row);
  std::copy(shown_.begin() + from, shown_.begin() + to, taken.shown.begin() + from);
  std::copy(settled_.begin() + from, settled_.begin() + to, taken.settled.begin() + from);
  return taken;
}

void Painter::restore(const Snapshot& taken, int first_row, int last_row, int& rendition) {
  const std::size_t from = cell_at(0, first_row), to = cell_at(0, last_row);
  std::copy(taken.shown.begin() + from, taken.shown.begin() + to, shown_.begin() + from);
  std::copy(taken.settled.begin() + from, taken.settled.begin() + to, settled_.begin() + from);
  cursor_column_ = taken.cursor_column;
  cursor_row_ = taken.cursor_row;
  rendition = taken.rendition;
}

void Painter::send_shorter(const Display& display, int first_row, int last_row, const Area& area, int& rendition,
                           std::string& out) {
  const auto send = [&](int& current, std::string& into) {
    if (last_row - first_row > 1) {
      send_rows(display, first_row, last_row, area, current, into);
    } else {
      send_row(display, first_row, area, current, into);
    }
  };
  // An erase to the end of the screen at the end of these rows settles the rows
  // below them too.
  const Snapshot before = snapshot(first_row, area.rows, rendition);
  std::string erased;
  int current = rendition;
  const bool erases = erase_blanks(display, first_row, last_row, area, current, erased);
  if (erases) send(current, erased);
  const Snapshot after_erase = snapshot(first_row, area.rows, current);
  restore(before, first_row, area.rows, current);
  std::string plain;
  send(current, plain);
  if (erases && erased.size() < plain.size()) {
    restore(after_erase, first_row, area.rows, rendition);
    out += erased;
  } else {
    rendition = current;
    out += plain;
  }
}

}  // namespace korvel
