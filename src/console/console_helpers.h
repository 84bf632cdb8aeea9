// The colour-aware output primitives on top of the console services: text at a
// position in given colours, one colour set, the hardware cursor hidden and shown,
// and a blanked run before a text. They fix how colour numbers become
// `text_attribute`: only the low 8 bits of a colour reach the console.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "display/video_registers.h"
#include "text/text_string.h"

namespace korvel {

// The text at (column, row) in the colours, which stay set; an off-screen position
// (after reduction to 8 bits) leaves the cursor where it is and writes there.
void write_at(Console& console, std::uint16_t column, std::uint16_t row, std::uint16_t background,
              std::uint16_t foreground, const TextString& text);
void set_foreground(Console& console, std::uint16_t colour);
void set_background(Console& console, std::uint16_t colour);
// Hide and show the hardware cursor through the BIOS, in the shared register block.
void cursor_off(Console& console, VideoRegisters& video_registers);
void cursor_show(Console& console, VideoRegisters& video_registers);
// `width` blanks in the background colour from the position, then the text there.
void clear_and_write(Console& console, std::uint16_t column, std::uint16_t row, std::uint16_t background,
                     std::uint16_t foreground, const TextString& text, std::uint16_t width);

}  // namespace korvel
