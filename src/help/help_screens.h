// The help screens: the function list ("*"), the command-format page ("?") and one
// screen per command ("?" and a keyword), drawn with the real drawing operations.
#pragma once

#include "run/run_state.h"

namespace korvel {

void show_function_list(RunState& run);
void show_command_format(RunState& run);
// Draws the screen of `help_topic`, or nothing at all when no keyword matches.
void show_command_help(RunState& run);

}  // namespace korvel
