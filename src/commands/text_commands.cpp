// Transitional: the executors of this family are being built.
#include "commands/text_commands.h"

namespace korvel {
void run_xy(RunState&) {}
void run_wr(RunState&) {}
void run_wrc(RunState&) {}
void run_wrcl(RunState&) {}
void run_wc(RunState&) {}

}  // namespace korvel
