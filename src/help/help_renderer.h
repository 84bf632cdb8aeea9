// Draws the tables of help lines onto the console, and the steps that open and
// close every help screen.
#pragma once

#include <span>

#include "console/run_state.h"
#include "help/help_line.h"
#include "text/text_string.h"

namespace korvel {

// Each line in the order of the table, so that later lines overwrite earlier ones.
void draw_help_lines(RunState& run, std::span<const HelpLine> lines);
// 80 copies of one character, built a character at a time.
TextString rule_line(char character);
// The whole screen black and the cursor at the top left.
void clear_help_screen(RunState& run);
// The cursor at column 1, row 24, and shown.
void finish_help_screen(RunState& run);

}  // namespace korvel
