// CEX and DOS; see program_commands.h.
#include "commands/program_commands.h"

#include "commands/command_message.h"
#include "text/parameter_parser.h"

namespace korvel {
void run_exe(RunState& run) {
  ParameterBlock& block = run.parameters;
  extract_paren_argument(block, run.command_line);
  if (block.param_error) {
    write_command_message(run.console, "Invalid CEX Parameters");
    return;
  }
  // The tail is everything after the ")", including a leading blank: CEX(EDIT) A.TXT runs EDIT.EXE
  // with " A.TXT". The capacity serves as a count that no text can exceed.
  block.text_argument = run.command_line.substr(block.close_paren_pos + 1, TextString::capacity);
  TextString path = block.paren_argument;
  path.append(".EXE");
  run.console.run_program(path, block.text_argument, ProgramPath::kExeAppended);
}

void run_dos_command(RunState& run) {
  ParameterBlock& block = run.parameters;
  extract_paren_argument(block, run.command_line);
  if (block.param_error) {
    write_command_message(run.console, "Invalid DOS Parameters");
    return;
  }
  // The command interpreter gets "/C " and the text between the parentheses, so DOS(DIR) passes
  // "/C DIR". Text after the ")" is not used.
  TextString tail("/C ");
  tail.append(block.paren_argument);
  block.text_argument = tail;
  run.console.run_program(run.comspec_path, block.text_argument, ProgramPath::kAsNamed);
}

}  // namespace korvel
