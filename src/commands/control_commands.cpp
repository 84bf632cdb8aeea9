// Transitional: the executors of this family are being built.
#include "commands/control_commands.h"

namespace korvel {
void run_con(RunState&) {}
void run_coff(RunState&) {}
void run_dc(RunState&) {}
void run_ec(RunState&) {}
void sound_alarm(RunState&) {}
void wait_seconds(RunState&) {}

}  // namespace korvel
