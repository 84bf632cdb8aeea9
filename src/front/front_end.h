// The program's entry logic: start-up of the run's globals, the check of COMSPEC,
// the routing of the first argument to one of five destinations, and the exit steps.
#pragma once

#include <string>
#include <vector>

#include "console/run_state.h"

namespace korvel {

// Where the first argument sends a call.
enum class Route { kFunctionList, kCommandFormat, kCommandHelp, kScript, kCommand };

// The argument words as the system handed them over (without the program name),
// each turned into CP437 as far as a command line can hold it.
std::vector<TextString> argument_texts(const std::vector<std::string>& words);
Route route_of(const std::vector<TextString>& arguments);
// The arguments joined with single blanks, as the command route runs them.
TextString joined_command_line(const std::vector<TextString>& arguments);

// One pass of the program over the argument words as the system handed them over
// (without the program name). It returns when the run is over; `run.ended` and
// `run.runtime_error` tell how it ended.
void run_program_pass(RunState& run, const std::vector<std::string>& words);

// Close the console text channel, show the cursor when `cursor_on` is on, end.
void exit_steps(RunState& run);

}  // namespace korvel
