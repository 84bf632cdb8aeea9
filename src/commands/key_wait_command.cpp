// WFK; see key_wait_command.h.
#include "commands/key_wait_command.h"

#include "commands/command_message.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEnter = 13;

std::uint8_t upper_code(std::uint8_t code) { return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code; }

// One key: its first code, and a second when one is there at once (the scan code of
// an extended key, or a key typed ahead). False when no key will ever come.
bool read_key_codes(RunState& run) {
  Console& console = run.console;
  run.second_key_code = 0;
  const int first = console.read_key();
  if (first < 0) return false;
  run.first_key_code = static_cast<std::uint8_t>(first);
  if (console.key_pressed()) {
    const int second = console.read_key();
    if (second >= 0) run.second_key_code = static_cast<std::uint8_t>(second);
  }
  return true;
}

}  // namespace

void wait_for_key(RunState& run) {
  ParameterBlock& block = run.parameters;
  Console& console = run.console;
  block.open_paren_pos = 0;
  block.close_paren_pos = 0;
  block.open_paren_pos = static_cast<std::int16_t>(run.command_line.find('('));
  block.close_paren_pos = static_cast<std::int16_t>(run.command_line.find(')'));
  const TextString key = run.command_line.substr(block.open_paren_pos + 1, 1);
  // A ")" standing before the "(" leaves no key character: no key could end the
  // wait, so the command is refused like one without its parentheses.
  if (block.open_paren_pos == 0 || block.close_paren_pos == 0 || key.empty()) {
    write_command_message(console, "Invalid WFK Parameter");
    return;
  }

  const std::uint8_t key_char = key.first();
  TextString name;
  if (key_char == '-') {
    name = "ESC";
  } else if (key_char == '+') {
    name = "ENTER";
  } else if (key_char == ' ') {
    name = "Any Key";
  } else {
    name = upper_case(key);
  }
  TextString prompt("Press ");
  prompt.append(name).append(" To Continue");
  console.console_write(prompt);

  while (!run.stopped() && read_key_codes(run)) {
    if (key_char == '-' || key_char == '+') {
      if (run.first_key_code == (key_char == '-' ? kEscape : kEnter)) return;
    } else if (key_char == ' ') {
      return;
    } else if (upper_code(run.first_key_code) == upper_code(key_char) ||
               upper_code(run.second_key_code) == upper_code(key_char)) {
      return;
    }
  }
}

}  // namespace korvel
