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
  bool rep_one_byte_only = false;  // the repeat takes only a character of one byte
  bool operator==(const TerminalCapabilities&) const = default;
};

// The capabilities of terminal type `term` (null or empty: none). A capability
// counts only where the entry's sequence is the one the painter sends. Without a
// terminfo entry, xterm*, tmux*, screen* and linux have theirs built in.
TerminalCapabilities terminal_capabilities(const char* term);

// What is left of `outer` inside tmux, which a terminal type names as often as the
// terminal outside it (TERM=xterm-256color in tmux is common): tmux repeats the
// last character only when it was of one byte, and does nothing for a repeat of
// a line or block character. `tmux` is the value of TMUX, set inside it.
TerminalCapabilities within_tmux(TerminalCapabilities outer, const char* tmux);

}  // namespace korvel
