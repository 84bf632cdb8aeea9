// The cursors saved with DECSC and SCOSC and restored with DECRC and SCORC, one
// for each screen as xterm keeps them, where libvterm keeps one for both: the
// emulator notes each save itself (position, pen, origin mode, character sets)
// and gives a screen back its own where libvterm's holds the other screen's; see
// screen_emulator.h.
#include <vterm.h>

#include <string>

#include "emulator/screen_emulator.h"

namespace korvel {

ScreenEmulator::SavedCursor ScreenEmulator::current_cursor() {
  SavedCursor saved;
  saved.origin = origin_;
  saved.sets = character_sets_.invoked();
  saved.pen = pen_;
  VTermPos position;
  vterm_state_get_cursorpos(state_, &position);
  saved.row = position.row;
  // On a wide character in the last two columns xterm's cursor stands on the last.
  saved.column = on_wide_edge_glyph() ? kScreenColumns - 1 : position.col;
  saved.valid = true;
  saved.wrap_pending = at_right_edge_ && !left_right_margins_;
  return saved;
}

void ScreenEmulator::save_cursor() {
  feed("\x1b" "7");
  note_save();
}

void ScreenEmulator::note_save() {
  flush();
  const int screen = alternate_ ? 1 : 0;
  saved_[screen] = current_cursor();
  slot_screen_ = screen;
}

// A screen never saved on goes home with the default pen; one whose save
// libvterm still holds restores it there; the other gets back what was noted.
void ScreenEmulator::restore_cursor() {
  flush();  // for the screen shown now
  const SavedCursor& saved = saved_[alternate_ ? 1 : 0];
  if (!saved.valid) {
    restore_modes(SavedCursor{});
    feed("\x1b[H");
  } else if (slot_screen_ == (alternate_ ? 1 : 0)) {
    restore_modes(saved);
    feed("\x1b" "8");
    feed(character_sets_.restore(saved.sets));
  } else {
    restore_modes(saved);
    put_back(saved);
    feed(character_sets_.restore(saved.sets));
  }
  keep_above_bottom_margin(saved);
  restore_wrap(saved);
}

// libvterm keeps no pending wrap over its restore, and keeps one where the cursor
// restored is where it waited: the wrap saved is made by the emulator instead
// (see wrap_before_text_), and one not saved is ended.
void ScreenEmulator::restore_wrap(const SavedCursor& saved) {
  if (saved.wrap_pending) {
    // libvterm's own restore may have put the cursor on the first half of a wide
    // character that was saved on the last column.
    if (saved.column == kScreenColumns - 1) feed("\x1b[80G");
    hold_wrap_pending();
  } else {
    end_wrap_if_pending();
  }
}

void ScreenEmulator::hold_wrap_pending() {
  flush();
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  feed("\x1b[" + std::to_string(cursor.col + 1) + "G");  // libvterm's own wrap, if any, ended
  flush();
  at_right_edge_ = true;
  edge_glyph_ = Cell{cursor.row, cursor.col};
  edge_glyph_wide_ = false;
  edge_autowrap_ = false;
  wrap_before_text_ = autowrap_;
}

void ScreenEmulator::put_back(const SavedCursor& saved) {
  feed("\x1b[" + std::to_string(saved.row + 1) + ";" + std::to_string(saved.column + 1) + "H");
}

// The save at a reset (also the one at the start) is the primary screen's; what
// was saved on the alternate screen outlives a reset, as in xterm.
void ScreenEmulator::save_default_cursor() {
  feed("\x1b" "7");
  alternate_ = false;
  note_save();
}

}  // namespace korvel
