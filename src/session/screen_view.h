// The part of the 80x25 screen that an outer terminal smaller than it shows: the
// rows and columns around the cursor. The view follows the cursor as a pager
// would, moving only as far as it must to keep the cursor in sight, and gives the
// painter a display with that part at its top left.
#pragma once

#include "display/display.h"

namespace korvel {

class ScreenView {
 public:
  // The size of the terminal's part for the screen; the view stays on the screen.
  void resize(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The terminal holds the whole screen: no view is needed.
  bool whole() const { return columns_ >= kScreenColumns && rows_ >= kScreenRows; }
  // The screen's cell (0-based) at a cell of the terminal (0-based), or false
  // when the terminal's cell shows none.
  bool screen_cell(int column, int row, int& screen_column, int& screen_row) const;

  // Moves the view to keep the display's cursor in sight; true when it moved.
  bool follow(const DisplayState& state);
  // `shown` becomes what the terminal shows of `display`: the view's cells, the
  // cursor and the bells, and the cells written since the last paint.
  void show(const Display& display, Display& shown) const;

 private:
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  int left_ = 0;  // the screen's column and row (0-based) at the view's top left
  int top_ = 0;
};

}  // namespace korvel
