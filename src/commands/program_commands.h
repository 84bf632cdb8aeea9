// Program execution: CEX runs a program file (".EXE" appended) with the text after
// the ")" as its command tail; DOS runs a command through the COMSPEC program.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void run_exe(RunState& run);
void run_dos_command(RunState& run);

void check_cex(const CheckedLine& line, Notes& notes);
void check_dos(const CheckedLine& line, Notes& notes);

}  // namespace korvel
