// Terminal cells as PC cells; see pc_cells.h.
#include "support/pc_cells.h"

#include "emulator/pc_colours.h"
#include "text/stand_in_characters.h"

namespace korvel::testing {
namespace {

char32_t first_character(const std::string& text) {
  const auto byte = [&text](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
  if (text.empty()) return U' ';  // the right half of a wide character
  const char32_t lead = byte(0);
  if (lead < 0x80) return lead;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // The mask keeps the lead byte's payload: five bits for two bytes, four for three, three for
  // four. For C3 A9 the length is 2, the mask 0x1F, and c goes from 3 to (3 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length && i < text.size(); ++i) c = (c << 6) | (byte(i) & 0x3F);
  return c;
}

SgrColour sgr_colour(int captured) {
  // Tested before the kRgb bit, since a negative int has its high bits set and could pass for an
  // RGB value.
  if (captured < 0) return SgrColour{};
  if (captured & CapturedCell::kRgb) {
    return SgrColour{SgrColour::Kind::kRgb, 0,
                     Rgb{static_cast<std::uint8_t>(captured >> 16), static_cast<std::uint8_t>(captured >> 8),
                         static_cast<std::uint8_t>(captured)}};
  }
  return SgrColour{SgrColour::Kind::kIndexed, captured, {}};
}

}  // namespace

PcCell pc_cell(const CapturedCell& cell) {
  const char32_t c = first_character(cell.text);
  const std::uint8_t code = session_cell_code(c);
  PenColours pen;
  pen.foreground = pc_colour(sgr_colour(cell.foreground), true);
  pen.background = pc_colour(sgr_colour(cell.background), false);
  pen.bold = cell.bold;
  // Only palette entries 0 to 7 count here; 8 and above, and the negative default, do not.
  pen.ansi_foreground = cell.foreground >= 0 && cell.foreground < 8;
  pen.default_foreground = cell.foreground < 0;
  pen.reverse = cell.reverse;
  pen.blink = cell.blink;
  return PcCell{code, pen_attribute(pen)};
}

}  // namespace korvel::testing
