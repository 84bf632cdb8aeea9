// Showing a file in a window: its lines from the window's top left, scrolled by
// keys and the wheel, "/" and a text finding the next line that holds it, until
// Escape, Enter or "q" (or, with --timeout, no key in that time) ends it. The
// window stays drawn as last shown.
#pragma once

#include "tools/read/asking.h"

namespace korvel {

// The request's text is moved into the pager.
AskOutcome show_view(ReadRequest& request, PcConsole& console, Display& display);

}  // namespace korvel
