// The command dispatcher: finds a command line's keyword, looks it up in the keyword
// table and runs its executor. A keyword that is in no entry runs nothing.
#pragma once

#include "commands/command_check.h"
#include "console/run_state.h"
#include "text/text_string.h"

namespace korvel {

struct KeywordEntry;

// The keyword of a command text as the dispatcher reads it, and what it runs.
struct KeywordReading {
  BoundedText<4> keyword;
  const KeywordEntry* entry = nullptr;  // null when no entry has the keyword
  // The characters the keyword was read from: what stands before the "(", or the
  // first four characters.
  std::size_t keyword_end = 0;
  bool before_parenthesis = false;  // read from what stands before the "("
};

// The keyword of a command text: what stands before the first "(", or, when only
// spaces stand there or there is no "(", its first four characters; trailing
// spaces removed, upper-cased, leading spaces removed, at most four characters.
KeywordReading read_keyword(const TextString& command_text);
BoundedText<4> command_keyword(const TextString& command_text);

// Runs the command of `command_text` (always `command_line`).
void dispatch_command(RunState& run, const TextString& command_text);

// What the check says of a command text: a keyword in no entry (with the nearest
// one), a line whose keyword is not the word written, or the command's own check.
// `state` carries what the earlier lines of a script left.
void check_command(const TextString& command_text, CheckState& state, Notes& notes);

}  // namespace korvel
