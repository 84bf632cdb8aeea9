// The console helpers; see console_helpers.h.
#include "console/console_helpers.h"

namespace korvel {

void write_at(Console& console, std::uint16_t column, std::uint16_t row, std::uint16_t background,
              std::uint16_t foreground, const TextString& text) {
  // The copy is taken before the console is touched, so the text written is the one passed in even
  // if `text` refers to something those calls change.
  const TextString copy = text;
  set_background(console, background);
  set_foreground(console, foreground);
  console.console_goto(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
  console.console_write(copy);
}

void set_foreground(Console& console, std::uint16_t colour) {
  console.console_set_foreground(static_cast<std::uint8_t>(colour));
}

void set_background(Console& console, std::uint16_t colour) {
  console.console_set_background(static_cast<std::uint8_t>(colour));
}

void cursor_off(Console& console, VideoRegisters& video_registers) {
  video_registers.ax = 0x0100;
  video_registers.cx = 0x2000;
  console.video_bios_call(video_registers);
}

void cursor_show(Console& console, VideoRegisters& video_registers) {
  // The mode query has its own register block, so its answer does not spill into the shared one.
  // Mode 7, the monochrome text mode, needs its own cursor lines.
  VideoRegisters query;
  query.ax = 0x0F00;
  console.video_bios_call(query);
  video_registers.cx = query.al() == 7 ? 0x0C0D : 0x0607;
  video_registers.ax = 0x0100;
  console.video_bios_call(video_registers);
}

void clear_and_write(Console& console, std::uint16_t column, std::uint16_t row, std::uint16_t background,
                     std::uint16_t foreground, const TextString& text, std::uint16_t width) {
  const TextString copy = text;
  TextString blanks;
  // The capacity test also ends the loop: with `width` 65535 the 16-bit counter would wrap to 0
  // and never pass it.
  for (std::uint16_t i = 1; i <= width && blanks.size() < TextString::capacity; ++i) blanks.append(' ');
  write_at(console, column, row, background, background, blanks);
  // This write goes back to the position; if that is off the screen, the text follows the blanks
  // instead.
  write_at(console, column, row, background, foreground, copy);
}

}  // namespace korvel
