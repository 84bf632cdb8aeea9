// A command's list of numbers, read for the command: the list parsed into the
// parameter block and, where a parenthesis is missing, the "Invalid Parameter"
// line written at the cursor before the command's own message.
#pragma once

#include "console/console.h"
#include "text/parameter_block.h"
#include "text/parameter_parser.h"
#include "text/text_string.h"

namespace korvel {

// Reads `count` numbers into P1 on; `param_error` tells the command whether they
// all read, the reading what was wrong.
ListReading read_command_numbers(ParameterBlock& block, const TextString& command_line, int count,
                                 Console& console);

}  // namespace korvel
