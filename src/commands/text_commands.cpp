// The text output commands; see text_commands.h. Their text goes through the
// console rules, so codes 7, 8, 10 and 13 in it ring, step back, move down and
// return as on the PC.
#include "commands/text_commands.h"

#include "commands/command_message.h"
#include "commands/command_numbers.h"
#include "console/console_helpers.h"
#include "text/parameter_parser.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

// Parses X, Y, BG, FG and the text after the ")", or gives false after the
// command's message.
bool read_text_command(RunState& run, const char* message) {
  ParameterBlock& block = run.parameters;
  read_command_numbers(block, run.command_line, 4, run.console);
  if (block.param_error) {
    write_command_message(run.console, message);
    return false;
  }
  extract_trailing_text(block, run.command_line);
  return true;
}

std::uint16_t param(const RunState& run, std::size_t number) {
  return static_cast<std::uint16_t>(run.parameters.params[number - 1]);
}

// The columns from X to column 80, counted without wrapping: 0 or less from X = 81.
int room_from(const RunState& run) { return 81 - run.parameters.params[0]; }

}  // namespace

void run_xy(RunState& run) {
  ParameterBlock& block = run.parameters;
  read_command_numbers(block, run.command_line, 2, run.console);
  if (block.param_error) {
    write_command_message(run.console, "Invalid XY Parameters");
    return;
  }
  run.console.console_goto(static_cast<std::uint8_t>(block.params[0]), static_cast<std::uint8_t>(block.params[1]));
}

void run_wr(RunState& run) {
  ParameterBlock& block = run.parameters;
  block.open_paren_pos = static_cast<std::int16_t>(run.command_line.find('('));
  block.close_paren_pos = static_cast<std::int16_t>(run.command_line.find(')'));
  block.text_argument =
      run.command_line.substr(block.open_paren_pos + 1, block.close_paren_pos - block.open_paren_pos - 1);
  run.console.console_write_line(block.text_argument);
}

void run_wrc(RunState& run) {
  if (!read_text_command(run, "Invalid WRC Parameters")) return;
  write_at(run.console, param(run, 1), param(run, 2), param(run, 3), param(run, 4), run.parameters.text_argument);
}

void run_wrcl(RunState& run) {
  if (!read_text_command(run, "Invalid WRCL Parameters")) return;
  const int room = room_from(run);
  if (static_cast<int>(run.parameters.text_argument.size()) >= room) {
    write_command_message(run.console, "Text is too long");
    return;
  }
  clear_and_write(run.console, param(run, 1), param(run, 2), param(run, 3), param(run, 4),
                  run.parameters.text_argument, static_cast<std::uint16_t>(room));
}

void run_wc(RunState& run) {
  if (!read_text_command(run, "Invalid WC Parameters")) return;
  const int room = room_from(run);
  if (static_cast<int>(run.parameters.text_argument.size()) >= room) {
    write_command_message(run.console, "Text cannot be centered - Text too long");
    return;
  }
  write_at(run.console, param(run, 1), param(run, 2), param(run, 3), param(run, 4),
           centre_text(run.parameters.text_argument, static_cast<std::uint16_t>(room)));
}

}  // namespace korvel
