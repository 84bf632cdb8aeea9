// The display drawn as pixels: glyph ink in the foreground, the rest in the
// background, blinking text in its shown phase, the scale and the cursor.
#include "tools/screen_picture.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// A font whose glyph for code c has scan line l set to c ^ (l * 17), so that every
// cell shows which code it holds.
Cp437Font pattern_font() {
  Cp437Font font;
  for (int code = 0; code < 256; ++code) {
    for (int line = 0; line < kGlyphHeight; ++line) {
      font.glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(line)] =
          static_cast<std::uint8_t>(code ^ (line * 17));
    }
  }
  return font;
}

void put(DisplayState& state, int column, int row, std::uint8_t code, std::uint8_t attribute) {
  const std::size_t offset = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
  state.video_cells[offset] = code;
  state.video_cells[offset + 1] = attribute;
}

DisplayState hidden_cursor_state() {
  DisplayState state = DisplayState::fresh();
  state.cursor_start = 0x20;
  return state;
}

// Checks every pixel of the cell at column, row (1-based) against the font's glyph.
void expect_cell(const ScreenPicture& picture, const Cp437Font& font, int column, int row, std::uint8_t code,
                 std::uint8_t foreground, std::uint8_t background, int scale) {
  for (int y = 0; y < kGlyphHeight * scale; ++y) {
    for (int x = 0; x < kGlyphWidth * scale; ++x) {
      const bool ink = (font.glyphs[code][static_cast<std::size_t>(y / scale)] & (0x80 >> (x / scale))) != 0;
      const int px = (column - 1) * kGlyphWidth * scale + x;
      const int py = (row - 1) * kGlyphHeight * scale + y;
      ASSERT_EQ(picture.at(px, py), ink ? foreground : background)
          << "cell " << column << "," << row << " pixel " << x << "," << y << " at scale " << scale;
    }
  }
}

TEST(ScreenPicture, EveryCellIsItsGlyphInItsColours) {
  const Cp437Font font = pattern_font();
  DisplayState state = hidden_cursor_state();
  put(state, 1, 1, 'A', 0x1E);    // yellow on blue
  put(state, 80, 25, 219, 0x4F);  // white on red, the last cell
  put(state, 40, 13, 0xB1, 0xF0); // black on light grey, blinking: shown phase, no bright background
  put(state, 2, 1, 0, 0x07);      // code 0 is drawn as the font's glyph 0
  for (const int scale : {1, 2, 3}) {
    const ScreenPicture picture = draw_screen_picture(state, font, scale);
    ASSERT_EQ(picture.width, 640 * scale);
    ASSERT_EQ(picture.height, 400 * scale);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(640 * 400 * scale * scale));
    expect_cell(picture, font, 1, 1, 'A', 14, 1, scale);
    expect_cell(picture, font, 80, 25, 219, 15, 4, scale);
    expect_cell(picture, font, 40, 13, 0xB1, 0, 7, scale);
    expect_cell(picture, font, 2, 1, 0, 7, 0, scale);
    expect_cell(picture, font, 3, 1, ' ', 7, 0, scale);
  }
}

TEST(ScreenPicture, TheCursorCoversItsScanLinesInTheForeground) {
  Cp437Font blank;  // no ink anywhere, so only the cursor draws in the foreground
  DisplayState state = DisplayState::fresh();
  put(state, 10, 5, 'x', 0x3C);  // light red on cyan
  state.cursor_column = 10;
  state.cursor_row = 5;
  for (const int scale : {1, 2}) {
    const ScreenPicture picture = draw_screen_picture(state, blank, scale);
    for (int y = 0; y < kGlyphHeight * scale; ++y) {
      const bool cursor_line = y / scale == 13 || y / scale == 14;
      for (int x = 0; x < kGlyphWidth * scale; ++x) {
        ASSERT_EQ(picture.at(9 * kGlyphWidth * scale + x, 4 * kGlyphHeight * scale + y), cursor_line ? 12 : 3)
            << x << "," << y << " at scale " << scale;
      }
    }
    EXPECT_EQ(picture.at(8 * kGlyphWidth * scale, 4 * kGlyphHeight * scale + 13 * scale), 0) << "the cell beside";
  }
  state.cursor_start = 0x26;  // hidden
  const ScreenPicture hidden = draw_screen_picture(state, blank, 1);
  EXPECT_EQ(hidden.at(9 * kGlyphWidth, 4 * kGlyphHeight + 13), 3);
}

TEST(ScreenPicture, CursorShapesOnTheSixteenLineCell) {
  const struct {
    std::uint8_t start, end;
    int first, last;
  } cases[] = {
      {0x06, 0x07, 13, 14},  // the standard shape, stretched as the VGA does
      {0x00, 0x07, 0, 14},   // a block set for an 8-line cell
      {0x07, 0x07, 15, 15},
      {0x0D, 0x0E, 13, 14},  // a VGA shape as it stands
      {0x00, 0x0F, 0, 15},
      {0x0C, 0x1F, 12, 15},  // lines below the cell are not drawn
      {0x07, 0x06, 13, 14},  // start past end: the standard underline
      {0xC6, 0x47, 13, 14},  // only the low five bits count
  };
  for (const auto& c : cases) {
    DisplayState state = DisplayState::fresh();
    state.cursor_start = c.start;
    state.cursor_end = c.end;
    int first, last;
    cursor_scan_lines(state, first, last);
    EXPECT_EQ(first, c.first) << int(c.start) << "/" << int(c.end);
    EXPECT_EQ(last, c.last) << int(c.start) << "/" << int(c.end);
  }
}

}  // namespace
}  // namespace korvel
