// The keyword table: each command's keyword, its executor, its check and its help
// screen, in the order in which a keyword is compared with them.
#pragma once

#include <span>
#include <string_view>

#include "commands/command_check.h"
#include "console/run_state.h"
#include "help/command_screens.h"

namespace korvel {

// A keyword, its executor, its check (what the check says of a line that runs it,
// from the command's own reading of the line) and the screen that "?" and the
// keyword shows, null for a command without one.
struct KeywordEntry {
  std::string_view keyword;
  void (*run)(RunState& run);
  void (*check)(const CheckedLine& line, Notes& notes);
  const CommandScreen* help;
};

std::span<const KeywordEntry> keyword_table();

// The first entry whose keyword equals `keyword` exactly, or null.
const KeywordEntry* find_keyword(std::string_view keyword);

// The help screen of a topic: the screen of the entry whose keyword equals it
// exactly, or the script route's screen for "I"; null for any other topic and for
// DONE, which has none.
const CommandScreen* find_command_screen(std::string_view topic);

}  // namespace korvel
