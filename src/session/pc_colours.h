// The colours of a terminal emulator's pen as the PC's attribute byte: the 16 ANSI
// colours by number (in the PC's own colour order), any other colour as the
// nearest VGA one, bold making a dark foreground bright, reverse swapping the two
// and blink as bit 7. The background has only the 8 dark colours.
#pragma once

#include <cstdint>

#include "platform/terminal_colours.h"

namespace korvel {

// The PC colour of ANSI colour `index` (0-15: black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones).
std::uint8_t pc_colour_of_ansi(int index);

// The VGA colour nearest to `colour`; among the 8 dark ones when `dark_only`.
std::uint8_t nearest_pc_colour(Rgb colour, bool dark_only);

struct PenColours {
  std::uint8_t foreground = 7;  // PC colours, 0-15
  std::uint8_t background = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
};

// The attribute byte of text written with `pen`.
std::uint8_t pen_attribute(const PenColours& pen);

}  // namespace korvel
