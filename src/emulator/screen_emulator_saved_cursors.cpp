// The cursors saved with DECSC and SCOSC and restored with DECRC and SCORC, one
// for each screen as xterm keeps them, where libvterm keeps one for both: the
// emulator notes each save itself (position and pen) and gives a screen back its
// own where libvterm's holds the other screen's; see screen_emulator.h.
#include <vterm.h>

#include <string>

#include "emulator/screen_emulator.h"

namespace korvel {
namespace {

void append_colour(std::string& out, const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    out += foreground ? "39" : "49";
  } else if (VTERM_COLOR_IS_INDEXED(&colour)) {
    out += (foreground ? "38;5;" : "48;5;") + std::to_string(colour.indexed.idx);
  } else {
    out += (foreground ? "38;2;" : "48;2;") + std::to_string(colour.rgb.red) + ";" +
           std::to_string(colour.rgb.green) + ";" + std::to_string(colour.rgb.blue);
  }
}

}  // namespace

ScreenEmulator::SavedCursor ScreenEmulator::current_cursor() {
  SavedCursor saved;
  saved.origin = origin_;
  saved.sets = character_sets_.invoked();
  saved.palette_foreground = palette_foreground_;
  VTermPos position;
  vterm_state_get_cursorpos(state_, &position);
  saved.row = position.row;
  saved.column = position.col;
  // The pen as SGR, in the attributes that show or that later SGR turns off.
  saved.pen = "\x1b[0";
  VTermValue value;
  const struct {
    VTermAttr attribute;
    const char* on;
  } flags[] = {{VTERM_ATTR_BOLD, ";1"},  {VTERM_ATTR_ITALIC, ";3"},  {VTERM_ATTR_UNDERLINE, ";4"},
               {VTERM_ATTR_BLINK, ";5"}, {VTERM_ATTR_REVERSE, ";7"}, {VTERM_ATTR_STRIKE, ";9"}};
  for (const auto& flag : flags) {
    if (vterm_state_get_penattr(state_, flag.attribute, &value) && value.number != 0) saved.pen += flag.on;
  }
  // The colours in a sequence of their own: libvterm takes at most 16 parameters.
  saved.pen += "m\x1b[";
  if (vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value)) append_colour(saved.pen, value.color, true);
  saved.pen += ';';
  if (vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value)) append_colour(saved.pen, value.color, false);
  saved.pen += 'm';
  saved.valid = true;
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
    feed("\x1b[H\x1b[m");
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
}

void ScreenEmulator::put_back(const SavedCursor& saved) {
  feed("\x1b[" + std::to_string(saved.row + 1) + ";" + std::to_string(saved.column + 1) + "H" + saved.pen);
}

// The save at a reset (also the one at the start) is the primary screen's; what
// was saved on the alternate screen outlives a reset, as in xterm.
void ScreenEmulator::save_default_cursor() {
  feed("\x1b" "7");
  alternate_ = false;
  note_save();
}

}  // namespace korvel
