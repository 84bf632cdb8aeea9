// The help screens; see help_screens.h.
#include "help/help_screens.h"

namespace korvel {

void show_function_list(RunState&) {}
void show_command_format(RunState&) {}
void show_command_help(RunState&) {}

}  // namespace korvel
