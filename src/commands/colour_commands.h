// The colour and clear commands: CL(n) clears the screen with background n, SB(n)
// and SF(n) set the background and foreground of later output in the same run.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void run_cl(RunState& run);
void run_sb(RunState& run);
void run_sf(RunState& run);

void check_cl(const CheckedLine& line, Notes& notes);
void check_sb(const CheckedLine& line, Notes& notes);
void check_sf(const CheckedLine& line, Notes& notes);

}  // namespace korvel
