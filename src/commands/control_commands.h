// The control commands: CON and COFF switch the cursor, DC and EC Ctrl-Break
// checking, SO sounds the alarm and WAI pauses for a number of seconds.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void run_con(RunState& run);
void run_coff(RunState& run);
void run_dc(RunState& run);
void run_ec(RunState& run);
void sound_alarm(RunState& run);
void wait_seconds(RunState& run);

void check_wai(const CheckedLine& line, Notes& notes);

}  // namespace korvel
