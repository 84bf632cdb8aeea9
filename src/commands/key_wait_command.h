// WFK: writes "Press ... To Continue" and waits for Escape, Enter, any key or the
// key that types the given character.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void wait_for_key(RunState& run);

void check_wfk(const CheckedLine& line, Notes& notes);

}  // namespace korvel
