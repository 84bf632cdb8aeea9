// The session's side of the display file, kept up to date as the one truth: the
// session's cells and cursor written to it before a call reads the display, and
// the display as calls left it taken back into the emulator afterwards. Each
// takes the display through a lease of its own, as a call does. The session never
// waits on the display's lock: while another process holds it, the host tries
// again a little later.
#pragma once

#include <string>

#include "display/display.h"
#include "display_file/display_file.h"
#include "emulator/screen_emulator.h"

namespace korvel {

class FileKeeper {
 public:
  // `file` holds the display the emulator shows now.
  FileKeeper(DisplayFile& file, const DisplayState& shown)
      : file_(file), on_file_(shown), file_sequence_(file.sequence()) {}

  // Whether the file lacks something the session's display has.
  bool dirty() const { return dirty_; }
  void mark_dirty() { dirty_ = true; }

  // The display as the calls left it becomes the emulator's, merged with what the
  // session showed meanwhile (`output_follows`: output held for afterwards, which
  // the file does not have either). False, taking nothing, while another process
  // holds the lock.
  bool take_back(ScreenEmulator& emulator, bool output_follows);
  // Before a call reads the display: a file that cannot be trusted is to be
  // written again from the session's display.
  void check();
  // The session's cells and cursor go to the file; everything else in it (Ctrl-
  // Break checking, pending keys) belongs to the calls and is kept. False while
  // another process holds the lock.
  bool write(DisplayState& mine);

  // Why the display file could not be written, or empty.
  const std::string& error() const { return error_; }

 private:
  // After a read of the file: it holds the display as the session last saw it, or
  // as calls wrote it since. One cut short or scribbled on holds nothing to trust.
  bool trusted() const { return file_.holds_display() && file_.sequence() >= file_sequence_; }

  DisplayFile& file_;
  DisplayState on_file_;  // what the file holds as the session last wrote or read it
  unsigned long long file_sequence_ = 0;  // and the number of that copy
  bool dirty_ = false;
  std::string error_;
};

}  // namespace korvel
