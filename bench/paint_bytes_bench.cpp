// Prints the bytes the painter sends for typical calls beside the number of cells
// they change, in ANSI and 24-bit colour: one WRC, a box, a full-screen clear, a
// scroll, and whole repaints. Targets: a single cell under 40 bytes, a full
// repaint of a typical screen under 12 kB in ANSI colour.
#include <cstdio>
#include <functional>
#include <string>

#include "console/drawing.h"
#include "console/pc_console.h"
#include "platform/display.h"
#include "platform/painter.h"
#include "platform/video_registers.h"

namespace {

using korvel::Display;

// A screen such as a script leaves: a blue background, a shadowed window with a
// double box, a title bar and some text.
void typical_screen(Display& display) {
  korvel::PcConsole console(display, nullptr, nullptr);
  korvel::VideoRegisters registers;
  console.console_set_background(1);
  console.console_set_foreground(15);
  console.console_clear();
  korvel::draw_shadowed_window(console, registers, 10, 5, 70, 20, 0, 7, 0, 8, 2);
  korvel::draw_box(console, registers, 10, 5, 70, 20, 7, 0, 2);
  console.console_goto(1, 1);
  console.console_set_background(3);
  console.console_set_foreground(0);
  console.console_write(korvel::TextString("  Setup  -  choose the parts to install                                         "));
  for (int row = 7; row <= 17; row += 2) {
    console.console_goto(14, static_cast<std::uint8_t>(row));
    console.console_set_background(7);
    console.console_set_foreground(static_cast<std::uint8_t>(row == 9 ? 15 : 0));
    console.console_write(korvel::TextString("[x] A part of the program, with its files"));
  }
}

int changed_cells(const Display& before, const Display& after) {
  int count = 0;
  for (std::size_t cell = 0; cell < korvel::kCellBytes; cell += 2) {
    if (before.state().video_cells[cell] != after.state().video_cells[cell] ||
        before.state().video_cells[cell + 1] != after.state().video_cells[cell + 1]) {
      ++count;
    }
  }
  return count;
}

// The bytes of a call that starts from `start` (shown) and makes `change`.
std::size_t bytes_for(const Display& start, const std::function<void(Display&)>& change, korvel::ColourMode mode,
                      bool repaint, int& cells) {
  Display display(start.state());
  korvel::Painter painter(korvel::PaintStyle{mode, true});
  // A call on a terminal that answered where its cursor is.
  if (!repaint) {
    painter.assume_shown(display.state());
    painter.assume_cursor(display.state().cursor_column, display.state().cursor_row);
  }
  change(display);
  cells = changed_cells(start, display);
  std::string bytes;
  painter.paint(display, 80, 25, bytes);
  return bytes.size();
}

}  // namespace

int main() {
  Display typical;
  typical_screen(typical);
  Display every_code;
  for (std::size_t i = 0; i < 2000; ++i) {
    every_code.state().video_cells[i * 2] = static_cast<std::uint8_t>(i % 256);
    every_code.state().video_cells[i * 2 + 1] = static_cast<std::uint8_t>((i * 11) % 256);
  }

  struct Case {
    const char* name;
    const Display& start;
    std::function<void(Display&)> change;
    bool repaint;
  };
  const Case cases[] = {
      {"one cell", typical, [](Display& d) { d.go_to(41, 19); d.store_char('x', 0x1E); }, false},
      {"WRC(41,19,01,11) Text Line", typical,
       [](Display& d) {
         d.go_to(41, 19);
         for (char c : std::string(" Text Line")) d.store_char(static_cast<std::uint8_t>(c), 0x1B);
       },
       false},
      {"BX(05,16,15,19,00,15,1)", typical,
       [](Display& d) {
         korvel::PcConsole console(d, nullptr, nullptr);
         korvel::VideoRegisters registers;
         korvel::draw_box(console, registers, 5, 16, 15, 19, 0, 15, 1);
       },
       false},
      {"full-screen clear CL(4)", typical, [](Display& d) { d.clear(0x4F); }, false},
      {"a scroll (a line at row 25)", typical,
       [](Display& d) {
         d.go_to(1, 25);
         for (char c : std::string("the last line\r\n")) d.console_write_char(static_cast<std::uint8_t>(c), 0x1F);
       },
       false},
      {"full repaint, typical screen", typical, [](Display&) {}, true},
      {"full repaint, every code and colour", every_code, [](Display&) {}, true},
  };

  std::printf("%-38s %6s %12s %12s\n", "change", "cells", "bytes ansi", "bytes 24-bit");
  bool within = true;
  for (const Case& c : cases) {
    int cells = 0;
    const std::size_t ansi = bytes_for(c.start, c.change, korvel::ColourMode::kAnsi16, c.repaint, cells);
    const std::size_t rgb = bytes_for(c.start, c.change, korvel::ColourMode::kTrueColour, c.repaint, cells);
    std::printf("%-38s %6d %12zu %12zu\n", c.name, c.repaint ? 2000 : cells, ansi, rgb);
    if (std::string(c.name) == "one cell") within = within && ansi < 40;
    if (std::string(c.name) == "full repaint, typical screen") within = within && ansi < 12 * 1024;
  }
  std::printf("targets (one cell < 40 bytes, typical full repaint < 12 kB in ANSI colour): %s\n",
              within ? "met" : "NOT MET");
  return within ? 0 : 1;
}
