// Reading a command's numbers; see command_numbers.h.
#include "commands/command_numbers.h"

namespace korvel {

// Parses first, then writes its line only for a missing parenthesis, which moves the cursor before
// the caller adds its own message.
ListReading read_command_numbers(ParameterBlock& block, const TextString& command_line, int count,
                                 Console& console) {
  const ListReading reading = parse_number_list(block, command_line, count);
  if (reading.parentheses_missing()) console.console_write_line("Invalid Parameter");
  return reading;
}

}  // namespace korvel
