// The drawing commands: BX draws a box, WS a window with a drop shadow, WNS a window
// without one.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void run_bx(RunState& run);
void run_ws(RunState& run);
void run_wns(RunState& run);

void check_bx(const CheckedLine& line, Notes& notes);
void check_ws(const CheckedLine& line, Notes& notes);
void check_wns(const CheckedLine& line, Notes& notes);

}  // namespace korvel
