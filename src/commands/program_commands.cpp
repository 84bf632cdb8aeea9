// CEX and DOS; see program_commands.h.
#include "commands/program_commands.h"

#include "commands/command_message.h"
#include "console/pc_console.h"
#include "system/program_runner.h"
#include "text/parameter_parser.h"

namespace korvel {
namespace {

constexpr const char* kExeMessage = "Invalid CEX Parameters";
constexpr const char* kDosMessage = "Invalid DOS Parameters";

// CEX's program path, the name in parentheses with ".EXE" appended, and its
// command tail, everything after the ")"; false when a parenthesis is missing.
bool read_program(ParameterBlock& block, const TextString& command_line, TextString& path) {
  extract_paren_argument(block, command_line);
  if (block.param_error) return false;
  block.text_argument = command_line.substr(block.close_paren_pos + 1, TextString::capacity);
  path = block.paren_argument;
  path.append(".EXE");
  return true;
}

// DOS's command tail: "/C " and the command in parentheses, cut to 80.
bool read_dos_command(ParameterBlock& block, const TextString& command_line) {
  extract_paren_argument(block, command_line);
  if (block.param_error) return false;
  TextString tail("/C ");
  tail.append(block.paren_argument);
  block.text_argument = tail;
  return true;
}

void note_parenthesis(Notes& notes, const char* message, const ParameterBlock& block) {
  notes.push_back(std::string(message) + ": " + (block.open_paren_pos == 0 ? "no \"(\"" : "no \")\""));
}

}  // namespace

void run_exe(RunState& run) {
  ParameterBlock& block = run.parameters;
  TextString path;
  if (!read_program(block, run.command_line, path)) {
    write_command_message(run.console, kExeMessage);
    return;
  }
  run.console.run_program(path, block.text_argument, ProgramPath::kExeAppended);
}

void run_dos_command(RunState& run) {
  ParameterBlock& block = run.parameters;
  if (!read_dos_command(block, run.command_line)) {
    write_command_message(run.console, kDosMessage);
    return;
  }
  run.console.run_program(run.comspec_path, block.text_argument, ProgramPath::kAsNamed);
}

void check_cex(const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  TextString path;
  if (!read_program(block, line.text, path)) {
    note_parenthesis(notes, kExeMessage, block);
    return;
  }
  // Looked for as the run looks for it: the path as written, from the current
  // directory, without a search along PATH.
  if (!prepare_program(path, block.text_argument, ProgramPath::kExeAppended, false)) {
    notes.push_back("no program " + quoted(block.paren_argument.view()) +
                    " to run: CEX takes a path from the current directory (with \".EXE\" or without), "
                    "not a name looked up along PATH");
  }
}

void check_dos(const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  if (!read_dos_command(block, line.text)) {
    note_parenthesis(notes, kDosMessage, block);
    return;
  }
  if (!prepare_program(PcConsole::environment_value("COMSPEC"), block.text_argument, ProgramPath::kAsNamed, true)) {
    notes.push_back("the command interpreter " + quoted(PcConsole::environment_value("COMSPEC").view()) +
                    " that COMSPEC names is not found: DOS runs nothing");
  }
  const std::size_t kept = BoundedText<80>::capacity - 3;
  if (block.paren_argument.size() > kept) {
    notes.push_back("the command is " + std::to_string(block.paren_argument.size()) +
                    " characters long: only its first 77 are run");
  }
  note_ignored_after_close(notes, line);
}

}  // namespace korvel
