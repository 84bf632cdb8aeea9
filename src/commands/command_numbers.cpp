// Reading a command's numbers; see command_numbers.h.
#include "commands/command_numbers.h"

#include "text/parameter_parser.h"

namespace korvel {

void read_command_numbers(ParameterBlock& block, const TextString& command_line, int count, Console& console) {
  if (!parse_number_list(block, command_line, count)) console.console_write_line("Invalid Parameter");
}

}  // namespace korvel
