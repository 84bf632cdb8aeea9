// The parsing operations that fill the parameter block from `command_line`: a
// parenthesised list of numbers, one parenthesised argument, and the text after
// the closing parenthesis.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/number_reader.h"
#include "text/parameter_block.h"
#include "text/text_string.h"

namespace korvel {

// What reading a list of numbers found: nothing wrong, or the first thing that
// made it fail, in the order the list is taken apart.
struct ListReading {
  enum class Fault : std::uint8_t {
    kNone,
    kNoOpen,      // no "(" at all
    kNoClose,     // no ")" at all
    kCloseFirst,  // the first ")" stands before the first "("
    kItemCount,   // more or fewer items than the command takes
    kNotNumber,   // an item is not a number
  };
  Fault fault = Fault::kNone;
  int items = 0;  // the items written between the parentheses (kItemCount)
  int item = 0;   // the first item that is not a number, from 1 (kNotNumber)
  std::string_view item_text;  // that item, in the command line read
  NumberFault number_fault = NumberFault::kNone;

  bool parentheses_missing() const { return fault == Fault::kNoOpen || fault == Fault::kNoClose; }
};

// Reads `count` (at most 9) numbers between the first "(" and the first ")" into
// P1 on; every failure sets `param_error`. When a parenthesis is missing the
// parameters are left as they were, and the command says so on the screen (see
// commands/command_numbers.h).
ListReading parse_number_list(ParameterBlock& block, const TextString& command_line, int count);

// The text strictly between the first "(" and the first ")", untrimmed, into
// `paren_argument`; `param_error` when either is missing. Writes nothing.
void extract_paren_argument(ParameterBlock& block, const TextString& command_line);

// Everything after the first ")" into `text_argument`, cut to 80.
void extract_trailing_text(ParameterBlock& block, const TextString& command_line);

}  // namespace korvel
