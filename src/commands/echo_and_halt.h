// ECH and HALT, the two commands that act on the run itself rather than on the
// screen: the echo of script lines, and the end of the program.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

// ECH: switches `echo_on` over.
void switch_echo(RunState& run);
void check_echo(const CheckedLine& line, Notes& notes);
// HALT: ends the program at once, without the exit steps.
void halt_program(RunState& run);

}  // namespace korvel
