// The session's writes and take-backs of the display file, each through a lease
// of its own on the display; see file_keeper.h.
#include "session/file_keeper.h"

#include "machine/display_lease.h"
#include "session/display_merge.h"

namespace korvel {

// A file that can no longer be read, or holds no display to trust, leaves the
// session's own display as it was; one that still takes writing gets it again.
// Output shown since the file was last written (let through a hold not honoured)
// is not in the file and stays.
bool FileKeeper::take_back(ScreenEmulator& emulator, bool output_follows) {
  Display taken;
  DisplayLease lease(file_, taken);
  const bool read = lease.begin();
  if (lease.busy()) return false;
  lease.let_go();
  if (read && trusted()) {
    const DisplayState merged = merge_taken_display(on_file_, emulator.display().state(), taken.state());
    dirty_ = merged != taken.state() || output_follows;
    emulator.take_display(merged);
    on_file_ = taken.state();
    file_sequence_ = file_.sequence();
  } else {
    dirty_ = read || output_follows;
  }
  return true;
}

void FileKeeper::check() {
  Display on_file;
  DisplayLease lease(file_, on_file);
  if (lease.begin() && !trusted()) dirty_ = true;
  lease.let_go();
}

bool FileKeeper::write(DisplayState& mine) {
  Display on_file;
  DisplayLease lease(file_, on_file);
  if (!lease.begin()) {
    if (lease.busy()) return false;
    // The file refuses the display now (it holds something else): it is left
    // alone, and so is the session's own display.
    if (error_.empty()) error_ = lease.error();
    dirty_ = false;
    return true;
  }
  DisplayState& state = on_file.state();
  // What the calls last left in a file that holds no display to trust is kept.
  if (!trusted()) state = on_file_;
  // A file that refuses the write keeps this, which a take-back then meets.
  const DisplayState kept = state;
  state.video_cells = mine.video_cells;
  state.cursor_column = mine.cursor_column;
  state.cursor_row = mine.cursor_row;
  state.cursor_start = mine.cursor_start;
  state.cursor_end = mine.cursor_end;
  if (lease.finish()) {
    file_sequence_ = file_.sequence();
    on_file_ = state;
  } else {
    if (error_.empty()) error_ = lease.error();
    on_file_ = kept;
  }
  mine = state;
  dirty_ = false;
  return true;
}

}  // namespace korvel
