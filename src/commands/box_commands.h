// The drawing commands: BX draws a box, WS a window with a drop shadow, WNS a window
// without one.
#pragma once

#include "run/run_state.h"

namespace korvel {

void run_bx(RunState& run);
void run_ws(RunState& run);
void run_wns(RunState& run);

}  // namespace korvel
