// Transitional: the executors of this family are being built.
#include "commands/screen_commands.h"

namespace korvel {
void save_screen(RunState&, int) {}
void restore_screen(RunState&, int) {}
void discard_saved_screens(RunState&) {}

}  // namespace korvel
