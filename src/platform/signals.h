// The signals that end a call (INT, TERM, HUP, QUIT): their handlers only note the
// signal, so that a wait in progress stops, the display is written back and the
// terminal restored before the program ends with that signal's status.
#pragma once

namespace korvel {

// The signal that asked the program to end, or 0.
int pending_signal();

}  // namespace korvel
