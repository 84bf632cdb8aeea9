// Drawing a question's cells; see question_drawing.h.
#include "tools/read/question_drawing.h"

#include "console/console_helpers.h"

namespace korvel {

// Sets the placement's colours on the console, takes the resulting attribute and writes cells with
// it to the display. This function writes the whole row; draw_changed_cells first compares with
// the display's cells and writes the runs that differ.
void draw_cells(PcConsole& console, Display& display, const Placement& at, int row_offset, const std::string& cells) {
  set_background(console, at.background);
  set_foreground(console, at.foreground);
  display.put_cells(at.column, at.row + row_offset, cells, console.text_attribute());
}

void draw_changed_cells(PcConsole& console, Display& display, const Placement& at, int row_offset,
                        const std::string& cells) {
  set_background(console, at.background);
  set_foreground(console, at.foreground);
  const std::uint8_t attribute = console.text_attribute();
  const int row = at.row + row_offset;
  const auto& video = display.state().video_cells;
  const auto differs = [&](std::size_t i) {
    // Each cell is two bytes, character then attribute, and rows and columns count from 1: with 80
    // columns, row 2, column 3 begins at (80 + 2) * 2 = 164.
    const auto cell = static_cast<std::size_t>(((row - 1) * kScreenColumns + at.column - 1) + static_cast<int>(i)) * 2;
    return video[cell] != static_cast<std::uint8_t>(cells[i]) || video[cell + 1] != attribute;
  };
  std::size_t i = 0;
  while (i < cells.size()) {
    if (!differs(i)) {
      ++i;
      continue;
    }
    // Neighbouring changed cells are gathered so that one call writes the run.
    std::size_t end = i + 1;
    while (end < cells.size() && differs(end)) ++end;
    display.put_cells(at.column + static_cast<int>(i), row, cells.substr(i, end - i), attribute);
    i = end;
  }
}

}  // namespace korvel
