// The number reader shared by every command that takes numbers: blanks, one sign,
// then decimal digits or "$" and hexadecimal digits, and nothing after them.
#pragma once

#include "text/parameter_block.h"
#include "text/text_string.h"

namespace korvel {

// Sets `number_value` and `number_error` of the block and touches nothing else.
void text_to_number(ParameterBlock& block, const TextString& text);

}  // namespace korvel
