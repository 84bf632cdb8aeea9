// The colour and clear commands: CL(n) clears the screen with background n, SB(n)
// and SF(n) set the background and foreground of later output in the same run.
#pragma once

#include "run/run_state.h"

namespace korvel {

void run_cl(RunState& run);
void run_sb(RunState& run);
void run_sf(RunState& run);

}  // namespace korvel
