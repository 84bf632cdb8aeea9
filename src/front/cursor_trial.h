// Whether a call must ask the terminal where its cursor is: its commands are tried
// first on a copy of the display, with nothing reaching the terminal, the files,
// the speaker or a child program, to see whether the first use of the cursor reads
// its position (or writes at it) or places it. Asked before start-up, the answer
// is also the cursor whose cell gives `text_attribute`, as when the PC started.
#pragma once

#include <string>
#include <vector>

#include "display/display.h"

namespace korvel {

enum class CursorNeed {
  kReads,      // a command reads the cursor before any sets it: ask now
  kPlaces,     // a command or a child program places it first: ask nothing
  kUntouched,  // nothing uses it, as far as the commands could be followed
};

// The need of a call of `words` (the argument words without the program name) on
// a display that holds `state`. A script is followed only in a regular file; from
// standard input or a device its lines are not read twice, and the need shows
// itself as the commands run.
CursorNeed cursor_need(const std::vector<std::string>& words, const DisplayState& state);

}  // namespace korvel
