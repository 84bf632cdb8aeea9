// Asking on the display: each kind of request reads keys through the console
// (pending keys first, the display let go while it waits) until it has an
// answer, drawing its field, menu or check list into the display as it goes. The cursor's
// place and shape are as they were before once it ends; the drawing stays.
#pragma once

#include <string>

#include "console/pc_console.h"
#include "display/display.h"
#include "tools/read/question_input.h"
#include "tools/read/read_request.h"

namespace korvel {

enum class AskOutcome {
  kAnswered,    // `answer` holds the answer's lines, each with its line end (none
                // for a check list without a marked item)
  kShown,       // a kind that only shows (gauge, view) has ended: nothing to print
  kCancelled,   // Escape, where it is not an answer
  kTimedOut,    // no key in time, and no default
  kInputEnded,  // no key will ever come
  kSignalled,   // a signal asked the program to end
};

// A view's text goes to its pager, which holds it once: the request has it no more.
AskOutcome ask(ReadRequest& request, PcConsole& console, Display& display, std::string& answer);

// How a question ends on an input that is no key: a signal, the input's end, or
// the time running out, which ends it with `timed_out` (kTimedOut where a
// question wanted an answer; kShown for a view, which the time ends as Escape
// would).
AskOutcome without_key(QuestionInput::Kind kind, AskOutcome timed_out);

}  // namespace korvel
