// The colour and clear commands; see colour_commands.h.
#include "commands/colour_commands.h"

#include "commands/command_message.h"
#include "console/console_helpers.h"
#include "text/number_reader.h"
#include "text/parameter_parser.h"

namespace korvel {
namespace {

struct ColourCommand {
  const char* message;
  Role role;
  const char* later;  // what it sets for the later lines of a script; null for CL
};

constexpr ColourCommand kClear{"Invalid CL Parameters", Role::kBackground, nullptr};
constexpr ColourCommand kBackground{"Invalid SB Parameters", Role::kBackground, "the background"};
constexpr ColourCommand kForeground{"Invalid SF Parameters", Role::kForeground, "the foreground"};

// The one colour number between the parentheses; false, with the reason in
// `fault` when the text there is not a number, when there is none.
bool parse_colour(ParameterBlock& block, const TextString& command_line, NumberFault& fault) {
  extract_paren_argument(block, command_line);
  if (!block.param_error) fault = text_to_number(block, block.paren_argument);
  return !block.param_error && !block.number_error;
}

// The colour, or false after the command's message.
bool read_colour(RunState& run, const ColourCommand& command, std::uint16_t& colour) {
  ParameterBlock& block = run.parameters;
  NumberFault fault = NumberFault::kNone;
  if (!parse_colour(block, run.command_line, fault)) {
    write_command_message(run.console, command.message);
    return false;
  }
  colour = static_cast<std::uint16_t>(block.number_value);
  return true;
}

void check_colour(const ColourCommand& command, const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  NumberFault fault = NumberFault::kNone;
  if (!parse_colour(block, line.text, fault)) {
    note_number_refusal(notes, command.message, block, fault);
    return;
  }
  note_colour(notes, command.role, block.number_value);
  if (command.later != nullptr) note_alone_in_call(notes, line, command.later);
  note_ignored_after_close(notes, line);
}

}  // namespace

void run_cl(RunState& run) {
  std::uint16_t colour = 0;
  if (!read_colour(run, kClear, colour)) return;
  set_background(run.console, colour);
  run.console.console_clear();
}

void run_sb(RunState& run) {
  std::uint16_t colour = 0;
  if (read_colour(run, kBackground, colour)) set_background(run.console, colour);
}

void run_sf(RunState& run) {
  std::uint16_t colour = 0;
  if (read_colour(run, kForeground, colour)) set_foreground(run.console, colour);
}

void check_cl(const CheckedLine& line, Notes& notes) { check_colour(kClear, line, notes); }
void check_sb(const CheckedLine& line, Notes& notes) { check_colour(kBackground, line, notes); }
void check_sf(const CheckedLine& line, Notes& notes) { check_colour(kForeground, line, notes); }

}  // namespace korvel
