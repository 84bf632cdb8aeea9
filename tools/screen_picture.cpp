// Drawing the display's cells as pixels; see screen_picture.h.
#include "tools/screen_picture.h"

#include <algorithm>

namespace korvel {
namespace {

// Fills one cell's 8x16 block, times the scale, with the glyph in its colours.
void draw_cell(ScreenPicture& picture, int column, int row, const Cp437Font::Glyph& glyph, std::uint8_t foreground,
               std::uint8_t background, int scale) {
  for (int line = 0; line < kGlyphHeight; ++line) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
    for (int dot = 0; dot < kGlyphWidth; ++dot) {
      // The top bit is the leftmost dot: bits 0x81 put the foreground at dots 0 and 7.
      const std::uint8_t colour = (bits & (0x80 >> dot)) != 0 ? foreground : background;
      const int x0 = (column * kGlyphWidth + dot) * scale;
      const int y0 = (row * kGlyphHeight + line) * scale;
      for (int y = y0; y < y0 + scale; ++y) {
        std::fill_n(picture.pixels.begin() + y * picture.width + x0, scale, colour);
      }
    }
  }
}

}  // namespace

void cursor_scan_lines(const DisplayState& state, int& first, int& last) {
  first = state.cursor_start & 0x1F;
  last = state.cursor_end & 0x1F;
  if (first > last) first = 6, last = 7;
  if (last < kGlyphHeight / 2) {
    first = first == 0 ? 0 : first * 2 + 1;
    last = std::max(last * 2, first);
  }
  last = std::min(last, kGlyphHeight - 1);
  first = std::min(first, last);
}

ScreenPicture draw_screen_picture(const DisplayState& state, const Cp437Font& font, int scale) {
  scale = std::clamp(scale, 1, kMaxPictureScale);
  ScreenPicture picture;
  picture.width = kScreenColumns * kGlyphWidth * scale;
  picture.height = kScreenRows * kGlyphHeight * scale;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::size_t offset = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
      const std::uint8_t code = state.video_cells[offset];
      const std::uint8_t attribute = state.video_cells[offset + 1];
      draw_cell(picture, column, row, font.glyphs[code], attribute & 0x0F, (attribute >> 4) & 0x07, scale);
    }
  }
  const int column = state.cursor_column - 1;
  const int row = state.cursor_row - 1;
  // The position is checked before it indexes the cells and pixels, so a cursor off the screen is
  // left out.
  if (state.cursor_visible() && column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows) {
    int first, last;
    cursor_scan_lines(state, first, last);
    const std::uint8_t foreground = state.video_cells[static_cast<std::size_t>((row * kScreenColumns + column) * 2 + 1)] & 0x0F;
    for (int y = (row * kGlyphHeight + first) * scale; y < (row * kGlyphHeight + last + 1) * scale; ++y) {
      std::fill_n(picture.pixels.begin() + y * picture.width + column * kGlyphWidth * scale, kGlyphWidth * scale,
                  foreground);
    }
  }
  return picture;
}

}  // namespace korvel
