// Drawing a question's cells into the display in a placement's colours, through
// the console's colour model as WRC and BX use it.
#pragma once

#include <string>

#include "console/console_helpers.h"
#include "console/pc_console.h"
#include "display/display.h"
#include "tools/read/read_request.h"

namespace korvel {

// `cells` (CP437) at the placement's column, `row_offset` rows below its row.
inline void draw_cells(PcConsole& console, Display& display, const Placement& at, int row_offset,
                       const std::string& cells) {
  set_background(console, at.background);
  set_foreground(console, at.foreground);
  display.put_cells(at.column, at.row + row_offset, cells, console.text_attribute());
}

}  // namespace korvel
