// The parsing operations that fill the parameter block from `command_line`: a
// parenthesised list of numbers, one parenthesised argument, and the text after
// the closing parenthesis.
#pragma once

#include "text/parameter_block.h"
#include "text/text_string.h"

namespace korvel {

// Reads `count` (at most 9) numbers between the first "(" and the first ")" into
// P1 on; every failure sets `param_error`. False when a parenthesis is missing:
// the parameters are then left as they were, and the command says so on the
// screen (see commands/command_numbers.h).
bool parse_number_list(ParameterBlock& block, const TextString& command_line, int count);

// The text strictly between the first "(" and the first ")", untrimmed, into
// `paren_argument`; `param_error` when either is missing. Writes nothing.
void extract_paren_argument(ParameterBlock& block, const TextString& command_line);

// Everything after the first ")" into `text_argument`, cut to 80.
void extract_trailing_text(ParameterBlock& block, const TextString& command_line);

}  // namespace korvel
