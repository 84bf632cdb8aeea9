// The colours of a terminal emulator's pen as the PC's attribute byte: the 16 ANSI
// colours by number (in the PC's own colour order), the rest of xterm's 256-colour
// palette and 24-bit colours as the VGA colour nearest in CIELAB, bold making a
// foreground of SGR 30-37 (or the default one) bright, reverse swapping the two
// and blink as bit 7. The background has only the 8 dark colours.
#pragma once

#include <cstdint>

#include "terminal/terminal_colours.h"

namespace korvel {

// A colour as SGR sets it: the terminal's default, a palette index (0-255) or 24-bit.
struct SgrColour {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = 0;
  Rgb rgb{0, 0, 0};
};

// The PC colour of ANSI colour `index` (0-15: black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones).
std::uint8_t pc_colour_of_ansi(int index);

// Colour `index` (16-255) of xterm's 256-colour palette: a 6x6x6 cube, then 24 greys.
Rgb xterm_palette_colour(int index);

// The VGA colour nearest to `colour` in CIELAB; among the 8 dark ones when `dark_only`.
std::uint8_t nearest_pc_colour(Rgb colour, bool dark_only);

// The PC colour of an SGR colour as a foreground (default light grey) or a
// background (default black, only the 8 dark colours).
std::uint8_t pc_colour(const SgrColour& colour, bool foreground);

struct PenColours {
  std::uint8_t foreground = 7;  // PC colours, 0-15
  std::uint8_t background = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  // The foreground is one of the 8 ANSI colours of SGR 30-37, which bold makes
  // bright in erased cells too, or the default one, which bold makes bright in
  // text; bold leaves any other as it is, as xterm does.
  bool ansi_foreground = false;
  bool default_foreground = true;
};

// The attribute byte of text written with `pen`.
std::uint8_t pen_attribute(const PenColours& pen);
// The attribute byte of cells erased, inserted or scrolled in under `pen`: its
// colours, never reversed or blinking, as xterm gives them; bold brightens only
// an ANSI foreground there.
std::uint8_t erase_attribute(const PenColours& pen);

}  // namespace korvel
