// CEX and DOS; see program_commands.h.
#include "commands/program_commands.h"

#include "console/console_helpers.h"
#include "text/parameter_parser.h"

namespace korvel {
namespace {

void write_error(RunState& run, const char* message) {
  Console& console = run.console;
  write_at(console, console.console_where_x(), console.console_where_y(), 0, 7, message);
}

}  // namespace

void run_exe(RunState& run) {
  ParameterBlock& block = run.parameters;
  extract_paren_argument(block, run.command_line);
  if (block.param_error) {
    write_error(run, "Invalid CEX Parameters");
    return;
  }
  block.text_argument = run.command_line.substr(block.close_paren_pos + 1, TextString::capacity);
  TextString path = block.paren_argument;
  path.append(".EXE");
  run.console.run_program(path, block.text_argument);
}

void run_dos_command(RunState& run) {
  ParameterBlock& block = run.parameters;
  extract_paren_argument(block, run.command_line);
  if (block.param_error) {
    write_error(run, "Invalid DOS Parameters");
    return;
  }
  TextString tail("/C ");
  tail.append(block.paren_argument);
  block.text_argument = tail;
  run.console.run_program(run.comspec_path, block.text_argument);
}

}  // namespace korvel
