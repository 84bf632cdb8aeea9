// Screens written as text rows with SGR codes, the form in which tmux's
// `capture-pane -e` and xterm's print of its screen (printAttributes 2) hand over
// what they show: the one reader of both, giving each cell's text and rendition.
#pragma once

#include <string>
#include <vector>

namespace korvel::testing {

// One cell of a screen. Colours: -1 the terminal's default, 0-255 a palette colour
// (ANSI numbering, 8-15 the bright ones), or kRgb | 0xRRGGBB. `text` is the cell's
// character in UTF-8, empty for the right half of a wide character; `drawn` is
// false for the cells after a row's last written one, which a print leaves out.
struct CapturedCell {
  static constexpr int kRgb = 0x1000000;
  std::string text = " ";
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool drawn = false;
};

struct CapturedPane {
  int columns = 0;
  int rows = 0;
  std::vector<CapturedCell> cells;  // row by row
  const CapturedCell& at(int column, int row) const {  // 1-based
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
};

// How renditions are written: tmux's capture changes the rendition where it
// changes; xterm's print gives each written cell with colours or attributes its
// own full SGR just before it, so a character without one after such a cell is a
// blank never written (default colours), not one in the same rendition.
enum class CaptureForm { kRenditionChanges, kRenditionPerCell };

// Reads `rows` rows of text with SGR codes (each ended by a newline, carriage
// returns and line attributes such as ESC # 5 ignored) into cells; `used` (when
// given) is set to the number of bytes the rows took.
CapturedPane parse_capture(const std::string& capture, int columns, int rows,
                           CaptureForm form = CaptureForm::kRenditionChanges, std::size_t* used = nullptr);

}  // namespace korvel::testing
