// Pen colours as PC attributes; see pc_colours.h.
#include "session/pc_colours.h"

#include <array>

namespace korvel {

// Turns terminal colours into PC text attributes: a palette index or an RGB value becomes a colour
// number, and a pen's two numbers and flags are packed into one byte, with blink in bit 7,
// background in bits 4 to 6 and foreground below.
std::uint8_t pc_colour_of_ansi(int index) {
  return static_cast<std::uint8_t>(ansi_colour(index & 7) | (index & 8));
}

std::uint8_t nearest_pc_colour(Rgb colour, bool dark_only) {
  std::uint8_t best = 0;
  long best_distance = -1;
  for (std::uint8_t number = 0; number < (dark_only ? 8 : 16); ++number) {
    const Rgb& vga = kVgaPalette[number];
    const long red = colour.red - vga.red, green = colour.green - vga.green, blue = colour.blue - vga.blue;
    // Weighted as the eye sees brightness, so greys stay grey and blues stay blue.
    const long distance = 3 * red * red + 4 * green * green + 2 * blue * blue;
    // The strict comparison leaves a tie with the lower number.
    if (best_distance < 0 || distance < best_distance) {
      best = number;
      best_distance = distance;
    }
  }
  return best;
}

std::uint8_t pen_attribute(const PenColours& pen) {
  std::uint8_t foreground = pen.foreground & 0x0f;
  std::uint8_t background = pen.background & 0x07;
  if (pen.bold && foreground < 8) foreground = static_cast<std::uint8_t>(foreground + 8);
  // Swapping after bold drops the bright bit: bold 7 on 1 becomes 15, then 1 on 7, giving 0x71.
  if (pen.reverse) {
    const std::uint8_t swapped = background;
    background = foreground & 0x07;
    foreground = swapped;
  }
  return static_cast<std::uint8_t>((pen.blink ? 0x80 : 0) | (background << 4) | foreground);
}

}  // namespace korvel
