// The colour and clear commands; see colour_commands.h.
#include "commands/colour_commands.h"

#include "commands/command_message.h"
#include "console/console_helpers.h"
#include "text/number_reader.h"
#include "text/parameter_parser.h"

namespace korvel {
namespace {

// The one colour number between the parentheses, or false after the command's
// message when there is none.
bool read_colour(RunState& run, const char* message, std::uint16_t& colour) {
  ParameterBlock& block = run.parameters;
  extract_paren_argument(block, run.command_line);
  if (!block.param_error) text_to_number(block, block.paren_argument);
  if (block.param_error || block.number_error) {
    write_command_message(run.console, message);
    return false;
  }
  colour = static_cast<std::uint16_t>(block.number_value);
  return true;
}

}  // namespace

void run_cl(RunState& run) {
  std::uint16_t colour = 0;
  if (!read_colour(run, "Invalid CL Parameters", colour)) return;
  set_background(run.console, colour);
  run.console.console_clear();
}

void run_sb(RunState& run) {
  std::uint16_t colour = 0;
  if (read_colour(run, "Invalid SB Parameters", colour)) set_background(run.console, colour);
}

void run_sf(RunState& run) {
  std::uint16_t colour = 0;
  if (read_colour(run, "Invalid SF Parameters", colour)) set_foreground(run.console, colour);
}

}  // namespace korvel
