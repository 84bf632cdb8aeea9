// The keyword table: each command keyword and the executor it runs, in the order
// in which a keyword is compared with them.
#pragma once

#include <span>
#include <string_view>

#include "commands/command_check.h"
#include "run/run_state.h"

namespace korvel {

// A keyword, its executor, and its check: what the check says of a line that runs
// it, from the command's own reading of the line.
struct KeywordEntry {
  std::string_view keyword;
  void (*run)(RunState& run);
  void (*check)(const CheckedLine& line, Notes& notes);
};

std::span<const KeywordEntry> keyword_table();

}  // namespace korvel
