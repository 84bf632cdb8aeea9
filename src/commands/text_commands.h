// The text output commands: XY moves the cursor; WR writes at the cursor; WRC, WRCL
// and WC write the text after the ")" at a position in colours, WRCL on a blanked
// row end and WC centred on a bar.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"

namespace korvel {

void run_xy(RunState& run);
void run_wr(RunState& run);
void run_wrc(RunState& run);
void run_wrcl(RunState& run);
void run_wc(RunState& run);

void check_xy(const CheckedLine& line, Notes& notes);
void check_wr(const CheckedLine& line, Notes& notes);
void check_wrc(const CheckedLine& line, Notes& notes);
void check_wrcl(const CheckedLine& line, Notes& notes);
void check_wc(const CheckedLine& line, Notes& notes);

}  // namespace korvel
