// Transitional: the executors of this family are being built.
#include "commands/date_time_commands.h"

namespace korvel {
void make_date_text(RunState&) {}
void make_time_text(RunState&) {}
void run_sda(RunState&) {}
void run_sti(RunState&) {}

}  // namespace korvel
