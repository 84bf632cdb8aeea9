// Asking with a form: a label a row, a field after the longest label, keys moving
// between the fields and editing them; Enter on the last field answers every
// field, one a line.
#pragma once

#include <string>

#include "tools/read/asking.h"

namespace korvel {

AskOutcome ask_form(const ReadRequest& request, PcConsole& console, Display& display, std::string& answer);

}  // namespace korvel
