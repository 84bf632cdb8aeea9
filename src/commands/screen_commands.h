// Screen save and restore: SC1 to SC3 keep the whole screen in "$KRVEL.$B1" to
// "$KRVEL.$B3" in the current directory, RC1 to RC3 put it back, DONE erases them.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void save_screen(RunState& run, int slot);
void restore_screen(RunState& run, int slot);
void discard_saved_screens(RunState& run);

void check_save(const CheckedLine& line, Notes& notes, int slot);
void check_restore(const CheckedLine& line, Notes& notes, int slot);

}  // namespace korvel
