// How the PC's attribute byte is told to a terminal: the VGA palette, and the SGR
// sequences for 24-bit colour, the 16 ANSI colours, or no colour at all (reverse
// video for a coloured background). Shared by the painter and the companion's dumps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

enum class ColourMode { kAnsi16, kTrueColour, kNone };

struct Rgb {
  std::uint8_t red, green, blue;
};

// The 16 colours of the VGA text palette, in PC colour number order.
extern const std::array<Rgb, 16> kVgaPalette;

// The ANSI number (0-7) of a dark PC colour (0-7): the PC numbers its colours
// blue-green-red from bit 0, ANSI red-green-blue, so the mapping is its own inverse.
int ansi_colour(int pc_colour);

// The colours as the environment asks for them: none when NO_COLOR is set to a
// non-empty value, 24-bit when COLORTERM is "truecolor" or "24bit", else ANSI.
ColourMode colour_mode_from_environment();

// Appends the SGR sequence that takes the terminal from `from` to `to`; `from` of -1
// means the terminal's rendition is not known, and the sequence then starts with a
// reset. Nothing is appended when the two look the same in `mode`.
void append_rendition(std::string& out, int from, std::uint8_t to, ColourMode mode);

}  // namespace korvel
