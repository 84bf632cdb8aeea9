// Transitional: the executors of this family are being built.
#include "commands/box_commands.h"

namespace korvel {
void run_bx(RunState&) {}
void run_ws(RunState&) {}
void run_wns(RunState&) {}

}  // namespace korvel
