// The VGA palette and the SGR sequences for an attribute; see terminal_colours.h.
#include "terminal/terminal_colours.h"

#include <cstdlib>
#include <cstring>

namespace korvel {

const std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Bits 0 and 2 change places and bit 1 stays, so PC 1 (blue) becomes 4 and PC 6 becomes 3. Higher
// bits are dropped, so the caller must deal with the bright bit itself.
int ansi_colour(int pc_colour) { return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2); }

namespace {

// What of an attribute a terminal is told in `mode`: without colour only a
// coloured background (as reverse video) and the blink bit are.
int visible_part(std::uint8_t attribute, ColourMode mode) {
  if (mode != ColourMode::kNone) return attribute;
  // Bit 0 of the result no longer belongs to a colour but means reverse video: 0x1F gives 0x01,
  // 0x07 gives 0x00 and 0x9E gives 0x81.
  return (attribute & 0x80) | ((attribute & 0x70) != 0 ? 0x01 : 0x00);
}

void append_number(std::string& out, int value) {
  // Room enough for the callers' values, which are non-negative and at most 255. The digits are
  // produced lowest first and copied out backwards.
  char digits[4];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out.push_back(digits[--n]);
}

void append_parameter(std::string& out, bool& first, int value) {
  if (!first) out.push_back(';');
  first = false;
  append_number(out, value);
}

void append_colour(std::string& out, bool& first, int pc_colour, bool background, ColourMode mode) {
  if (mode == ColourMode::kTrueColour) {
    const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(pc_colour)];
    append_parameter(out, first, background ? 48 : 38);
    append_parameter(out, first, 2);
    append_parameter(out, first, rgb.red);
    append_parameter(out, first, rgb.green);
    append_parameter(out, first, rgb.blue);
  } else if (background) {
    append_parameter(out, first, 40 + ansi_colour(pc_colour));
  } else {
    // Bright foregrounds have their own range: PC 12 gives 90 + 4 = 94 less the swap, that is 90 +
    // ansi_colour(4) = 91. A background is only 0 to 7, since the attribute's top bit is blink.
    append_parameter(out, first, (pc_colour < 8 ? 30 : 90) + ansi_colour(pc_colour & 7));
  }
}

}  // namespace

ColourMode colour_mode_from_environment() {
  const char* no_colour = std::getenv("NO_COLOR");
  // Tested before COLORTERM, so a non-empty NO_COLOR wins over a request for 24-bit colour.
  if (no_colour != nullptr && *no_colour != '\0') return ColourMode::kNone;
  const char* colour_term = std::getenv("COLORTERM");
  if (colour_term != nullptr && (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0)) {
    return ColourMode::kTrueColour;
  }
  return ColourMode::kAnsi16;
}

void append_rendition(std::string& out, int from, std::uint8_t to, ColourMode mode) {
  const int want = visible_part(to, mode);
  const bool known = from >= 0;
  const int had = known ? visible_part(static_cast<std::uint8_t>(from), mode) : -1;
  // Compares what shows, not the raw bytes: without colour, 0x07 to 0x0F sends nothing. Past this
  // point at least one parameter is certain to follow, which matters because an empty "CSI m"
  // would itself be a reset.
  if (known && had == want) return;
  out += "\x1b[";
  bool first = true;
  // After the reset, reverse and blink are already off, so the "off" codes 27 and 25 below are
  // sent only when the old state is known.
  if (!known) append_parameter(out, first, 0);
  const bool blink = (want & 0x80) != 0;
  if (mode == ColourMode::kNone) {
    const bool reverse = (want & 0x01) != 0;
    if (!known || ((had & 0x01) != 0) != reverse) {
      if (reverse) {
        append_parameter(out, first, 7);
      } else if (known) {
        append_parameter(out, first, 27);
      }
    }
  } else {
    // Only the halves that differ are sent: in ANSI mode 0x07 to 0x1F gives "97;44".
    if (!known || (had & 0x0F) != (want & 0x0F)) append_colour(out, first, want & 0x0F, false, mode);
    if (!known || (had & 0x70) != (want & 0x70)) append_colour(out, first, (want >> 4) & 0x07, true, mode);
  }
  if (!known || ((had & 0x80) != 0) != blink) {
    if (blink) {
      append_parameter(out, first, 5);
    } else if (known) {
      append_parameter(out, first, 25);
    }
  }
  out.push_back('m');
}

}  // namespace korvel
