// What a terminal can do beyond moving its cursor and setting colours, as far as
// the painter uses it: background colour erase, erasing characters, repeating the
// last character, erasing to the end of the row and of the screen. Learnt from the
// terminal type's terminfo entry (ncurses' terminfo library), with the common
// terminal types built in for a system without a terminfo database.
#pragma once

namespace korvel {

struct TerminalCapabilities {
  bool bce = false;  // erases fill cells with the current background colour
  bool ech = false;  // CSI n X: erases n cells from the cursor, which stays
  bool rep = false;  // CSI n b: the last character written, n times more
  bool el = false;   // CSI K: erases from the cursor to the end of the row
  bool ed = false;   // CSI J: erases from the cursor to the end of the screen
  bool operator==(const TerminalCapabilities&) const = default;
};

// The capabilities of terminal type `term` (null or empty: none). A capability
// counts only where the entry's sequence is the one the painter sends. Without a
// terminfo entry, xterm*, tmux*, screen* and linux have theirs built in.
TerminalCapabilities terminal_capabilities(const char* term);

}  // namespace korvel
