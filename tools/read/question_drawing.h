// Drawing a question's cells into the display in a placement's colours, through
// the console's colour model as WRC and BX use it. A cell written is painted
// again whatever the terminal shows, so a picture drawn again after a key or a
// line of input writes only the cells that differ from the display's.
#pragma once

#include <string>

#include "console/pc_console.h"
#include "display/display.h"
#include "tools/read/read_request.h"

namespace korvel {

// `cells` (CP437) at the placement's column, `row_offset` rows below its row.
void draw_cells(PcConsole& console, Display& display, const Placement& at, int row_offset, const std::string& cells);

// The same, writing only the cells whose character or colours differ from what
// the display holds there.
void draw_changed_cells(PcConsole& console, Display& display, const Placement& at, int row_offset,
                        const std::string& cells);

}  // namespace korvel
