// The keyword table: each command keyword and the executor it runs, in the order
// in which a keyword is compared with them.
#pragma once

#include <span>
#include <string_view>

#include "run/run_state.h"

namespace korvel {

struct KeywordEntry {
  std::string_view keyword;
  void (*run)(RunState& run);
};

std::span<const KeywordEntry> keyword_table();

}  // namespace korvel
