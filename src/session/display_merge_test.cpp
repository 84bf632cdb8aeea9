// The display taken back from the file keeps the calls' cells and the output the
// session showed meanwhile.
#include "session/display_merge.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

void put(DisplayState& state, int column, int row, char character, std::uint8_t attribute = 7) {
  const auto at = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
  state.video_cells[at] = static_cast<std::uint8_t>(character);
  state.video_cells[at + 1] = attribute;
}

char at(const DisplayState& state, int column, int row) {
  return static_cast<char>(state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)]);
}

TEST(DisplayMerge, KeepsTheCallsCellsAndTheOutputShownMeanwhile) {
  DisplayState base = DisplayState::fresh();
  put(base, 1, 1, 'b');
  put(base, 2, 1, 'b');
  put(base, 3, 1, 'b');
  DisplayState mine = base;  // output let through: column 1, and column 3's colour
  put(mine, 1, 1, 'o');
  put(mine, 3, 1, 'b', 0x1e);
  mine.cursor_column = 9;
  DisplayState taken = base;  // the calls: columns 2 and 3, and Ctrl-Break off
  put(taken, 2, 1, 'c');
  put(taken, 3, 1, 'c');
  taken.break_check = false;
  const DisplayState merged = merge_taken_display(base, mine, taken);
  EXPECT_EQ(at(merged, 1, 1), 'o');
  EXPECT_EQ(at(merged, 2, 1), 'c');
  EXPECT_EQ(at(merged, 3, 1), 'b');  // changed by both: the one already shown
  EXPECT_EQ(merged.video_cells[5], 0x1e);
  EXPECT_EQ(merged.cursor_column, 9);
  EXPECT_FALSE(merged.break_check);
  // Nothing shown meanwhile: the file's display as it is, its cursor too.
  taken.cursor_row = 12;
  EXPECT_EQ(merge_taken_display(base, base, taken), taken);
}

TEST(DisplayMerge, OutputThatMovedTheCursorKeepsTheShapeACallSet) {
  DisplayState base = DisplayState::fresh();
  base.cursor_start = 0x26;  // hidden, as COFF left it
  DisplayState mine = base;  // a line of output moved the cursor
  mine.cursor_column = 1;
  mine.cursor_row = 5;
  DisplayState taken = base;  // CON showed it again
  taken.cursor_start = 0x06;
  const DisplayState merged = merge_taken_display(base, mine, taken);
  EXPECT_EQ(merged.cursor_row, 5);
  EXPECT_EQ(merged.cursor_start, 0x06);
  // Where the output itself hid the cursor, that is what the user sees.
  mine.cursor_start = 0x26;
  base.cursor_start = 0x06;
  taken.cursor_start = 0x06;
  EXPECT_EQ(merge_taken_display(base, mine, taken).cursor_start, 0x26);
}

}  // namespace
}  // namespace korvel
