// The part of the screen a small terminal shows; see screen_view.h.
#include "session/screen_view.h"

#include <algorithm>

namespace korvel {
namespace {

// The start of a window of `size` on a line of `length` that holds `at`, moved
// from `start` no further than it must.
int follow_on(int start, int size, int length, int at) {
  if (at < start) start = at;
  // With start 0, size 40 and `at` 50, start becomes 11, so the window covers 11 to 50.
  if (at >= start + size) start = at - size + 1;
  return std::clamp(start, 0, std::max(length - size, 0));
}

}  // namespace

void ScreenView::resize(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kScreenColumns);
  rows_ = std::clamp(rows, 1, kScreenRows);
  // A window that grew is pulled back inside the screen: at 60 columns, left_ can be at most 20.
  left_ = std::min(left_, kScreenColumns - columns_);
  top_ = std::min(top_, kScreenRows - rows_);
}

bool ScreenView::screen_cell(int column, int row, int& screen_column, int& screen_row) const {
  // Outside the window the output arguments are left untouched.
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return false;
  screen_column = left_ + column;
  screen_row = top_ + row;
  return true;
}

bool ScreenView::follow(const DisplayState& state) {
  // The cursor is 1-based, the window's offsets 0-based.
  const int left = follow_on(left_, columns_, kScreenColumns, state.cursor_column - 1);
  const int top = follow_on(top_, rows_, kScreenRows, state.cursor_row - 1);
  const bool moved = left != left_ || top != top_;
  left_ = left;
  top_ = top;
  return moved;
}

void ScreenView::show(const Display& display, Display& shown) const {
  const DisplayState& from = display.state();
  DisplayState& to = shown.state();
  // Copies everything first; cells outside the window's top-left area of `shown` therefore keep
  // the full screen's contents.
  to = from;
  for (int row = 0; row < rows_; ++row) {
    const auto source = static_cast<std::size_t>((top_ + row) * kScreenColumns + left_);
    const auto target = static_cast<std::size_t>(row * kScreenColumns);
    std::copy_n(from.video_cells.begin() + static_cast<std::ptrdiff_t>(source * 2), columns_ * 2,
                to.video_cells.begin() + static_cast<std::ptrdiff_t>(target * 2));
    for (int column = 0; column < columns_; ++column) {
      // Only cells written since the last paint are marked, at their shifted place; a move of the
      // window alone marks nothing, which is why follow() reports it.
      if (display.written_since_paint(source + static_cast<std::size_t>(column))) {
        shown.mark_written(target + static_cast<std::size_t>(column));
      }
    }
  }
  // Stays 1-based: column 51 with left_ 11 becomes 40. The result lies inside the window only if
  // follow() has run for this cursor.
  to.cursor_column = static_cast<std::uint8_t>(from.cursor_column - left_);
  to.cursor_row = static_cast<std::uint8_t>(from.cursor_row - top_);
  for (int bell = 0; bell < display.bells_since_paint(); ++bell) shown.ring_bell();
}

}  // namespace korvel
