// The help line renderer; see help_renderer.h.
#include "help/help_renderer.h"

#include "console/console_helpers.h"
#include "console/drawing.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

// Turns help lines, which are plain data, into console calls. A table is walked from first to
// last, and the `drawing` of a line decides whether its text or its `numbers` are used. The
// opening and closing steps are separate functions, which the help screens call around their
// tables.
void draw_help_line(RunState& run, const HelpLine& line) {
  const auto& n = line.numbers;
  switch (line.drawing) {
    case HelpDrawing::text: {
      const TextString text = line.text;
      write_at(run.console, line.column, line.row, line.background, line.foreground,
               line.centred_in == 0 ? text : centre_text(text, line.centred_in));
      break;
    }
    case HelpDrawing::rule:
      // The text of a rule must not be empty, as its first character is read unchecked.
      write_at(run.console, line.column, line.row, line.background, line.foreground, rule_line(line.text.front()));
      break;
    case HelpDrawing::box:
      // The colours are passed on by position: a box has its background in n[4], the windows have
      // their foreground there.
      draw_box(run.console, run.video_registers, n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
      break;
    case HelpDrawing::window:
      draw_window(run.console, n[0], n[1], n[2], n[3], n[4], n[5]);
      break;
    case HelpDrawing::shadowed_window:
      draw_shadowed_window(run.console, run.video_registers, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]);
      break;
  }
}

}  // namespace

void draw_help_lines(RunState& run, std::span<const HelpLine> lines) {
  for (const HelpLine& line : lines) draw_help_line(run, line);
}

TextString rule_line(char character) {
  TextString rule;
  for (int i = 0; i < 80; ++i) rule.append(character);
  return rule;
}

void clear_help_screen(RunState& run) {
  // Set before the clear, which fills the screen with the current background.
  set_background(run.console, kBlack);
  run.console.console_clear();
}

void finish_help_screen(RunState& run) {
  run.console.console_goto(1, 24);
  cursor_show(run.console, run.video_registers);
}

}  // namespace korvel
