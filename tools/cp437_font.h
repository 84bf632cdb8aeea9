// The 8x16 bitmap glyphs of the 256 CP437 codes, taken at run time from a font in
// the .hex format of GNU Unifont (plain or gzip-compressed), and where such a font
// is found when none is named.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

struct Cp437Font {
  // One byte per scan line, top first; bit 7 is the leftmost pixel.
  using Glyph = std::array<std::uint8_t, kGlyphHeight>;
  std::array<Glyph, 256> glyphs{};
};

// The font file to use: `named` (a --font option) when given, else the
// environment's KORVEL_FONT, else the first of Unifont's installed places that
// exists. False, with a message saying how to get one, when there is none.
bool find_font(const std::string& named, std::string& path, std::string& error);

// Reads the glyph of every code from a .hex font: each code's Unicode form (codes
// 1-31 and 127 in their PC graphic forms), code 0 blank as the PC shows it. False,
// with a message, when the file cannot be read or lacks an 8x16 glyph of a code.
bool load_cp437_font(const std::string& path, Cp437Font& font, std::string& error);

}  // namespace korvel
