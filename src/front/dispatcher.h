// The command dispatcher: finds a command line's keyword, looks it up in the keyword
// table and runs its executor. A keyword that is in no entry runs nothing.
#pragma once

#include "run/run_state.h"
#include "text/text_string.h"

namespace korvel {

// The keyword of a command text: what stands before the first "(", or, when only
// spaces stand there or there is no "(", its first four characters; trailing
// spaces removed, upper-cased, leading spaces removed, at most four characters.
BoundedText<4> command_keyword(const TextString& command_text);

// Runs the command of `command_text` (always `command_line`).
void dispatch_command(RunState& run, const TextString& command_text);

// ECH: switches `echo_on` over.
void switch_echo(RunState& run);
// HALT: ends the program at once, without the exit steps.
void halt_program(RunState& run);

}  // namespace korvel
