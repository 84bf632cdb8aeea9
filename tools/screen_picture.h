// The display drawn as a picture: every cell an 8x16 glyph of the CP437 font in its
// colours, as a VGA shows text mode 3, each pixel a PC colour number.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "tools/cp437_font.h"

namespace korvel {

inline constexpr int kMaxPictureScale = 8;

struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one PC colour number (0-15) each

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// 640x400 pixels times `scale` (1 to kMaxPictureScale). Blinking text is drawn in
// its shown phase, with the background of the attribute's bits 4-6 only; a visible
// cursor covers the scan lines of its shape in the cell's foreground colour.
ScreenPicture draw_screen_picture(const DisplayState& state, const Cp437Font& font, int scale);

// The scan lines of the cell (0 top, 15 bottom) that the cursor shape covers:
// the low five bits of the start and end bytes. A shape whose lines all lie in
// 0-7 was set for an 8-line cell and is stretched to the 16 lines as the VGA does,
// so the standard 06h/07h becomes lines 13-14, the VGA's own underline. A start
// past its end, shown split by some adapters and not at all by others, is drawn as
// that standard underline.
void cursor_scan_lines(const DisplayState& state, int& first, int& last);

}  // namespace korvel
