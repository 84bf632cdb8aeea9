// The per-command help screens ("?" and a keyword): the common frame of title,
// format line, body and examples around a command's screen.
#include <array>

#include "help/command_screens.h"
#include "help/help_renderer.h"
#include "help/help_screens.h"

namespace korvel {

void show_command_help(RunState& run, const CommandScreen& screen) {
  clear_help_screen(run);
  const HelpLine frame[] = {
      {1, 1, kBlack, kLightCyan, screen.title, 80},
      {1, 3, kBlack, kWhite, screen.format, 80},
  };
  draw_help_lines(run, frame);
  draw_help_lines(run, screen.body);
  draw_help_lines(run, screen.notes);
  if (screen.examples_row != 0) {
    // Written from column 3, so the word stands at columns 39 to 46 and the last two
    // blanks of the padded line run on into the next row.
    draw_help_lines(run, std::array{HelpLine{3, screen.examples_row, kBlack, kLightCyan, "Examples", 80}});
    draw_help_lines(run, screen.examples);
  }
  finish_help_screen(run);
}

}  // namespace korvel
