// The help screens: the function list ("*"), the command-format page ("?") and one
// screen per command ("?" and a keyword), drawn with the real drawing operations.
#pragma once

#include "console/run_state.h"

namespace korvel {

struct CommandScreen;

void show_function_list(RunState& run);
void show_command_format(RunState& run);
// Draws one command's screen, found from the keyword table.
void show_command_help(RunState& run, const CommandScreen& screen);

}  // namespace korvel
