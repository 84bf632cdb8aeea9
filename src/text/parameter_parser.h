// The parsing operations that fill the parameter block from `command_line`: a
// parenthesised list of numbers, one parenthesised argument, and the text after
// the closing parenthesis.
#pragma once

#include "text/parameter_block.h"
#include "text/text_string.h"

namespace korvel {

class Console;

// Reads `count` (at most 9) numbers between the first "(" and the first ")" into
// P1 on. A missing parenthesis writes "Invalid Parameter" and a line end at the
// cursor; every failure sets `param_error`.
void parse_number_list(ParameterBlock& block, const TextString& command_line, int count, Console& console);

// The text strictly between the first "(" and the first ")", untrimmed, into
// `paren_argument`; `param_error` when either is missing. Writes nothing.
void extract_paren_argument(ParameterBlock& block, const TextString& command_line);

// Everything after the first ")" into `text_argument`, cut to 80.
void extract_trailing_text(ParameterBlock& block, const TextString& command_line);

}  // namespace korvel
