// The companion's views of a display: the dump formats and the info lines.
#pragma once

#include <string>
#include <string_view>

#include "display/display.h"
#include "terminal/terminal_colours.h"

namespace korvel {

bool is_dump_format(std::string_view format);
// "text": 25 lines of 80 characters in UTF-8; "raw": the 4000 cell bytes; "ansi":
// the text lines coloured for a terminal in `colours`; "html": a standalone page
// that looks like the PC screen. The "png" picture is drawn by screen_picture.h.
std::string dump_display(const DisplayState& state, std::string_view format,
                         ColourMode colours = ColourMode::kAnsi16);
// One "key value" pair a line.
std::string describe_display(const DisplayState& state);

}  // namespace korvel
