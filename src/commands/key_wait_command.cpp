// Transitional: the executors of this family are being built.
#include "commands/key_wait_command.h"

namespace korvel {
void wait_for_key(RunState&) {}

}  // namespace korvel
