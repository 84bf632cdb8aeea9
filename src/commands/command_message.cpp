// A command's failure message; see command_message.h.
#include "commands/command_message.h"

#include "console/console_helpers.h"

namespace korvel {

void write_command_message(Console& console, const TextString& message) {
  write_at(console, console.console_where_x(), console.console_where_y(), 0, 7, message);
}

}  // namespace korvel
