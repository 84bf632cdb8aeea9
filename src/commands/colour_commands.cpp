// Transitional: the executors of this family are being built.
#include "commands/colour_commands.h"

namespace korvel {
void run_cl(RunState&) {}
void run_sb(RunState&) {}
void run_sf(RunState&) {}

}  // namespace korvel
