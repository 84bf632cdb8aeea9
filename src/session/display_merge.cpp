// The display taken back from the file, merged with the session's; see
// display_merge.h.
#include "session/display_merge.h"

namespace korvel {
DisplayState merge_taken_display(const DisplayState& base, const DisplayState& mine, const DisplayState& taken) {
  DisplayState merged = taken;
  // A cell is its character and attribute together.
  for (std::size_t at = 0; at < merged.video_cells.size(); at += 2) {
    if (mine.video_cells[at] != base.video_cells[at] || mine.video_cells[at + 1] != base.video_cells[at + 1]) {
      merged.video_cells[at] = mine.video_cells[at];
      merged.video_cells[at + 1] = mine.video_cells[at + 1];
    }
  }
  // The cursor's place and its shape are changed apart: output that only moved the
  // cursor keeps the shape (and so the visibility) that a call set meanwhile.
  if (mine.cursor_column != base.cursor_column || mine.cursor_row != base.cursor_row) {
    merged.cursor_column = mine.cursor_column;
    merged.cursor_row = mine.cursor_row;
  }
  if (mine.cursor_start != base.cursor_start || mine.cursor_end != base.cursor_end) {
    merged.cursor_start = mine.cursor_start;
    merged.cursor_end = mine.cursor_end;
  }
  return merged;
}

}  // namespace korvel
