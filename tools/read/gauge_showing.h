// Showing a gauge: its bar drawn at once, then filled as standard input gives
// percentages, one a line, until the input ends (or, with --timeout, no line
// comes in that time); the bar stays drawn. Input that comes in a flood is taken
// in whole between paints, so a thousand lines a second cost a few dozen paints.
#pragma once

#include "tools/read/asking.h"

namespace korvel {

AskOutcome show_gauge(const ReadRequest& request, PcConsole& console, Display& display);

}  // namespace korvel
