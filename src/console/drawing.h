// Box and window drawing: a box outline in single or double lines, a dark shade or
// any one character; a window filled with character code 0; and a window with a
// drop shadow whose cells keep their characters and take the shadow colours.
// Coordinates are unsigned 16-bit numbers; cells off the 80x25 screen are skipped.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "display/video_registers.h"

namespace korvel {

// Colours background then foreground; mode 1 single line, 2 double line, 3 dark
// shade, any other value that character code. Hides the cursor.
void draw_box(Console& console, VideoRegisters& video_registers, std::uint16_t x1, std::uint16_t y1,
              std::uint16_t x2, std::uint16_t y2, std::uint16_t background, std::uint16_t foreground,
              std::uint16_t mode);
// Colours foreground then background.
void draw_window(Console& console, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 std::uint16_t foreground, std::uint16_t background);
// The window's colours foreground then background, the shadow's background then
// foreground; side 1 puts the shadow on the left, any other value on the right.
void draw_shadowed_window(Console& console, VideoRegisters& video_registers, std::uint16_t x1, std::uint16_t y1,
                          std::uint16_t x2, std::uint16_t y2, std::uint16_t foreground, std::uint16_t background,
                          std::uint16_t shadow_background, std::uint16_t shadow_foreground, std::uint16_t side);
// The cells a drop shadow recolours, each part an upward loop over columns and rows
// (empty where a start is past its end, a start or end wrapping as a 16-bit
// number): the strip two columns wide beside the window, from one row below its
// top to one row below its bottom, and the row below the window shifted two
// columns to that side.
struct ShadowCells {
  std::uint16_t strip_x1, strip_x2, strip_y1, strip_y2;
  std::uint16_t bottom_x1, bottom_x2, bottom_y;
};
ShadowCells shadow_cells(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, std::uint16_t side);
// The character code in a cell, read back through the BIOS video function 08h.
std::uint8_t read_screen_char(Console& console, VideoRegisters& video_registers, std::uint16_t column,
                              std::uint16_t row);

}  // namespace korvel
