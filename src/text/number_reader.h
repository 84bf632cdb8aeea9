// The number reader shared by every command that takes numbers: blanks, one sign,
// then decimal digits or "$" and hexadecimal digits, and nothing after them.
#pragma once

#include <cstdint>

#include "text/parameter_block.h"
#include "text/text_string.h"

namespace korvel {

// Why a text is not a number, for whoever says so to the script writer.
enum class NumberFault : std::uint8_t {
  kNone,
  kEmpty,       // nothing but blanks, or nothing at all
  kNoDigits,    // a sign or "$" with no digit after it
  kBlankAfter,  // a blank after the digits
  kStray,       // a character that is not a digit of the number
  kTooLarge,    // past 2147483647, or past 32 bits in hexadecimal
};

// Sets `number_value` and `number_error` of the block and touches nothing else;
// gives the reason when the text is not a number.
NumberFault text_to_number(ParameterBlock& block, const TextString& text);

}  // namespace korvel
