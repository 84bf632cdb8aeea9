// The session's writes and take-backs of the display file; see file_keeper.h.
#include "session/file_keeper.h"

#include "session/display_merge.h"

namespace korvel {

// A file that can no longer be read, or holds no display to trust, leaves the
// session's own display as it was; one that still takes writing gets it again.
// Output shown since the file was last written (let through a hold not honoured)
// is not in the file and stays.
bool FileKeeper::take_back(ScreenEmulator& emulator, bool output_follows) {
  DisplayState state;
  const DisplayFile::Taken taken = file_.lock_and_read(state);
  if (taken == DisplayFile::Taken::kBusy) return false;
  file_.unlock();
  if (taken == DisplayFile::Taken::kRead && trusted()) {
    const DisplayState merged = merge_taken_display(on_file_, emulator.display().state(), state);
    dirty_ = merged != state || output_follows;
    emulator.take_display(merged);
    on_file_ = state;
    file_sequence_ = file_.sequence();
  } else {
    dirty_ = taken == DisplayFile::Taken::kRead || output_follows;
  }
  return true;
}

void FileKeeper::check() {
  DisplayState on_file;
  if (file_.lock_and_read(on_file) == DisplayFile::Taken::kRead && !trusted()) dirty_ = true;
  file_.unlock();
}

bool FileKeeper::write(DisplayState& mine) {
  DisplayState on_file;
  const DisplayFile::Taken taken = file_.lock_and_read(on_file);
  if (taken == DisplayFile::Taken::kBusy) return false;
  // What the calls last left in a file that holds no display to trust is kept.
  if (taken == DisplayFile::Taken::kRead && !trusted()) on_file = on_file_;
  on_file.video_cells = mine.video_cells;
  on_file.cursor_column = mine.cursor_column;
  on_file.cursor_row = mine.cursor_row;
  on_file.cursor_start = mine.cursor_start;
  on_file.cursor_end = mine.cursor_end;
  if (file_.write_back(on_file)) {
    file_sequence_ = file_.sequence();
  } else if (error_.empty()) {
    error_ = file_.error();
  }
  file_.unlock();
  mine = on_file;
  on_file_ = on_file;
  dirty_ = false;
  return true;
}

}  // namespace korvel
