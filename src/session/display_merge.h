// How the display taken back from the file after calls meets what the session
// showed meanwhile: output let through while the calls held the display (or that
// came before it could be written) is in the session's display but not in the
// file, and the calls' changes are in the file only. Both are kept.
#pragma once

#include "display/display.h"

namespace korvel {

// `taken` as read from the file, with every cell that `mine` changed since `base`
// (what the file held as the session last wrote or read it) kept as `mine` has it,
// and `mine`'s cursor place and shape each where `mine` changed it since `base`; a cell both changed is `mine`'s,
// whose output the user has already seen on it.
DisplayState merge_taken_display(const DisplayState& base, const DisplayState& mine, const DisplayState& taken);

}  // namespace korvel
