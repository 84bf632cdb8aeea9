// The parameter block: the run-wide variables into which a command's parenthesised
// numbers, its one parenthesised argument and its trailing text are parsed. Each
// command overwrites only the fields its parsing operation sets.
#pragma once

#include <array>
#include <cstdint>

#include "text/text_string.h"

namespace korvel {

struct ParameterBlock {
  std::array<std::int16_t, 9> params{};  // P1 to P9
  BoundedText<80> text_argument;
  BoundedText<255> paren_argument;
  bool param_error = false;
  std::int16_t open_paren_pos = 0;
  std::int16_t close_paren_pos = 0;
  // The number reader's result.
  std::int32_t number_value = 0;
  bool number_error = false;
};

}  // namespace korvel
