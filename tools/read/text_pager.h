// A window onto lines of text: which line stands at the top and which column at
// the left, how keys and the wheel scroll it, and finding a text. Drawing the
// window is the caller's.
#pragma once

#include <string>

#include "terminal/key_names.h"
#include "tools/read/view_text.h"

namespace korvel {

class TextPager {
 public:
  // `text` (CP437) for a window `width` by `height` cells.
  TextPager(ViewText text, int width, int height);

  enum class Outcome { kViewing, kFind, kEnded };
  // Up and Down scroll a line, PgUp and PgDn a window's height, Home and End go
  // to the first and the last window of the text, Left and Right scroll a
  // column; "/" asks for a text to find (kFind); Escape, Enter and "q" end.
  // Scrolling stops where the last line and the longest line's end are in view.
  Outcome press(PcKey key);
  // Scrolls `lines` lines down (up when negative), as the wheel does.
  void scroll(int lines);
  // Finds the next line holding `text` (CP437) after the last one found, or from
  // the top line when none was, wrapping at the end; it comes to the top (or as
  // near as the end allows) and into view. False, and nothing moves, when no line
  // holds it; an empty text finds the last text again.
  bool find(const std::string& text);

  // The `width` cells of the window's `row` (0-based), blanks past the text.
  std::string row(int row) const;
  // The cells of `row` that show the text found last: `first` and `count`
  // (0 when there are none).
  void found_cells(int row, int& first, int& count) const;
  int top() const { return top_; }
  int left() const { return left_; }

 private:
  void clamp();

  ViewText lines_;
  int width_, height_;
  int longest_ = 0;
  int top_ = 0, left_ = 0;
  std::string last_text_;
  int found_line_ = -1, found_column_ = 0;  // the text found last; -1: none shown
};

}  // namespace korvel
