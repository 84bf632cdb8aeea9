// Transitional: the executors of this family are being built.
#include "commands/program_commands.h"

namespace korvel {
void run_exe(RunState&) {}
void run_dos_command(RunState&) {}

}  // namespace korvel
