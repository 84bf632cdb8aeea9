// How a command reports that its input failed: its fixed message at the cursor's
// own position in light grey on black, without a line end. The colours stay set
// for the rest of the run.
#pragma once

#include "console/console.h"
#include "text/text_string.h"

namespace korvel {

void write_command_message(Console& console, const TextString& message);

}  // namespace korvel
