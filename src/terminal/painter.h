// The painter: turns the display into the bytes that make a terminal show it. It
// keeps a model of what the terminal shows (cells, cursor, visibility) and sends
// only the difference: changed cells and the cells written since the last paint
// (the terminal may show something else there), neighbours in one run, colours only when
// they change, a scroll of the top rows when the display scrolled, the bells, and
// the cursor. A run of cells that look alike goes out as the terminal's own erase
// (to the end of the row or screen, or of a number of cells) or repeat, where the
// terminal has it and the cells it then shows are the same. It writes nothing
// itself; the caller sends the bytes in one go.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/display.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_colours.h"

namespace korvel {

// A flood of bells in one flush rings a few times, not for seconds on end.
inline constexpr int kMaxBellsPerPaint = 16;

struct PaintStyle {
  ColourMode colour = ColourMode::kAnsi16;
  bool utf8 = true;  // else characters go out as their nearest ASCII
  // The terminal's erase and repeat; when not given, learnt from the terminfo
  // entry of TERM the first time a run of cells could use them.
  std::optional<TerminalCapabilities> capabilities;
};

// The style that the environment asks for: COLORTERM and NO_COLOR, and whether
// the locale's character set is UTF-8.
PaintStyle paint_style_from_environment();

struct CursorCell {
  int column, row;  // 1-based
  bool operator==(const CursorCell&) const = default;
};

// Where the painter puts the terminal's cursor for the display's cursor on a
// terminal of `columns` by `rows`: the display's own cell when the terminal has
// it, else the first column of the nearest row it has, so that the prompt a shell
// writes there next neither wraps nor scrolls the picture.
CursorCell terminal_cursor_cell(const DisplayState& state, int columns, int rows);

class Painter {
 public:
  explicit Painter(PaintStyle style);
  // The style of everything painted from now on.
  void set_style(PaintStyle style) {
    style_ = style;
    glyphs_made_ = false;
  }

  // The terminal shows the cells of `state` and its cursor's visibility; where its
  // cursor is, is not known.
  void assume_shown(const DisplayState& state);
  // Where the terminal's cursor is, when it has told us (1-based).
  void assume_cursor(int column, int row);
  // What the terminal shows is not known: the next paint sends every cell, the
  // cursor and its visibility.
  void forget_shown();
  // The cursor's visibility is not known (a child program may have changed it).
  void forget_cursor_visibility() { visibility_known_ = false; }

  // Appends what brings a terminal of `columns` by `rows` from what it shows to the
  // display, and takes the display's scrolls and bells. Of the 80x25 screen only
  // what fits is sent, and no row is ever wrapped. Without `place_cursor` the
  // terminal's cursor is saved before the cells and restored after them, and stays
  // where the terminal had it: the display's cursor does not stand for it.
  void paint(Display& display, int columns, int rows, std::string& out, bool place_cursor = true);

 private:
  static constexpr std::uint32_t kUnknown = 0x10000;

  // The part of the terminal that shows the screen, and which erases stay in it.
  struct Area {
    int columns, rows;  // of the screen shown
    int terminal_columns;
    bool erase_to_row_end;
    bool erase_to_screen_end;
  };

  void scroll(int count, int rows, std::string& out);
  const TerminalCapabilities& capabilities();
  static std::uint32_t wanted(const Display& display, std::size_t cell);
  bool needs_sending(const Display& display, std::size_t cell) const;
  bool all_need_sending(const Display& display, int first_row, int last_row, const Area& area) const;
  bool blank(const Display& display, std::size_t cell) const;
  // The cell is on the terminal as the display has it, and is not sent again.
  void settle(const Display& display, std::size_t cell);
  // The cells from `first` on, at most `room`, that need sending and look like it.
  int run_length(const Display& display, std::size_t first, int room) const;
  // An erase in `attribute`'s colours leaves cells that look as its blanks do.
  bool erases_exactly(std::uint8_t attribute);
  // Sends the cell at the cursor and as many of the like cells after it as one
  // erase or repeat covers; gives their number.
  int send_run(const Display& display, int row, int column, const Area& area, std::string& out);
  // `rendition` is the attribute the terminal's colours are in (-1: not known).
  void send_row(const Display& display, int row, const Area& area, int& rendition, std::string& out);
  void send_rows(const Display& display, int first_row, int last_row, const Area& area, int& rendition,
                 std::string& out);
  // Erases the rows (all of them need sending) in the colours of their commonest
  // blanks, which are then settled; false where no erase does that exactly.
  bool erase_blanks(const Display& display, int first_row, int last_row, const Area& area, int& rendition,
                    std::string& out);
  // Sends the rows (all of them need sending) with and without `erase_blanks`
  // first, and keeps the shorter.
  void send_shorter(const Display& display, int first_row, int last_row, const Area& area, int& rendition,
                    std::string& out);
  // What sending rows changes in the painter, to try two ways of sending them.
  struct Snapshot {
    std::array<std::uint32_t, kScreenColumns * kScreenRows> shown;
    std::array<bool, kScreenColumns * kScreenRows> settled;
    int cursor_column, cursor_row, rendition;
  };
  Snapshot snapshot(int first_row, int last_row, int rendition) const;
  void restore(const Snapshot& taken, int first_row, int last_row, int& rendition);
  void move_to(int column, int row, std::string& out);  // 0-based
  // The characters as the terminal is sent them, made at the first paint: a call
  // that paints nothing does not pay for them.
  void make_glyphs();

  PaintStyle style_;
  // One character as the terminal is sent it: CP437 reaches only the first plane
  // of Unicode, at most three bytes of UTF-8. Left unset until made, so that a
  // painter costs no clearing of them.
  struct Glyph {
    char bytes[3];
    std::uint8_t size;
    std::string_view view() const { return {bytes, size}; }
  };
  std::array<Glyph, 256> glyphs_;
  bool glyphs_made_ = false;
  // Character in the low byte, attribute in the next; kUnknown where not known.
  std::array<std::uint32_t, kScreenColumns * kScreenRows> shown_{};
  // The cells that an erase of this paint brought to what the display holds.
  std::array<bool, kScreenColumns * kScreenRows> settled_{};
  int shown_columns_ = 0;  // the part of the 80x25 screen the model covers
  int shown_rows_ = 0;
  int cursor_column_ = -1;  // the terminal's cursor, 0-based; -1 when not known
  int cursor_row_ = -1;
  bool cursor_visible_ = true;
  bool visibility_known_ = false;
};

}  // namespace korvel
