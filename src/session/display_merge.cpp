// The display taken back from the file, merged with the session's; see
// display_merge.h.
#include "session/display_merge.h"

namespace korvel {
namespace {

bool same_cursor(const DisplayState& a, const DisplayState& b) {
  return a.cursor_column == b.cursor_column && a.cursor_row == b.cursor_row && a.cursor_start == b.cursor_start &&
         a.cursor_end == b.cursor_end;
}

}  // namespace

DisplayState merge_taken_display(const DisplayState& base, const DisplayState& mine, const DisplayState& taken) {
  DisplayState merged = taken;
  // A cell is its character and attribute together.
  for (std::size_t at = 0; at < merged.video_cells.size(); at += 2) {
    if (mine.video_cells[at] != base.video_cells[at] || mine.video_cells[at + 1] != base.video_cells[at + 1]) {
      merged.video_cells[at] = mine.video_cells[at];
      merged.video_cells[at + 1] = mine.video_cells[at + 1];
    }
  }
  if (!same_cursor(mine, base)) {
    merged.cursor_column = mine.cursor_column;
    merged.cursor_row = mine.cursor_row;
    merged.cursor_start = mine.cursor_start;
    merged.cursor_end = mine.cursor_end;
  }
  return merged;
}

}  // namespace korvel
