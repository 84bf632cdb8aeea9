// SDA and STI: the system date (MM/DD/YY) and time (HH:MM:SS) written once at a
// position in colours.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void make_date_text(RunState& run);
void make_time_text(RunState& run);
void run_sda(RunState& run);
void run_sti(RunState& run);

void check_sda(const CheckedLine& line, Notes& notes);
void check_sti(const CheckedLine& line, Notes& notes);

}  // namespace korvel
