// The script interpreter: runs a file of commands, one per line, in one call.
#pragma once

#include <string>

#include "console/run_state.h"

namespace korvel {

// Runs every line of the named file (the empty name reads standard input) through
// the dispatcher. `system_name` is the name as the system handed it over, opened
// whole; the message for a file that cannot be opened shows `name`.
void run_script(RunState& run, const TextString& name, const std::string& system_name);

}  // namespace korvel
