// WFK; see key_wait_command.h.
#include "commands/key_wait_command.h"

#include "commands/command_message.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

constexpr const char* kKeyMessage = "Invalid WFK Parameter";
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

// The key character, the one right after the first "(", into `key`; false when
// there is none or a parenthesis is missing.
bool read_key_character(ParameterBlock& block, const TextString& command_line, TextString& key) {
  block.open_paren_pos = 0;
  block.close_paren_pos = 0;
  block.open_paren_pos = static_cast<std::int16_t>(command_line.find('('));
  block.close_paren_pos = static_cast<std::int16_t>(command_line.find(')'));
  key = command_line.substr(block.open_paren_pos + 1, 1);
  // A "(" that ends the line leaves no key character: no key could end the wait,
  // so the command is refused like one without its parentheses.
  return block.open_paren_pos != 0 && block.close_paren_pos != 0 && !key.empty();
}

}  // namespace

void wait_for_key(RunState& run) {
  ParameterBlock& block = run.parameters;
  Console& console = run.console;
  TextString key;
  if (!read_key_character(block, run.command_line, key)) {
    write_command_message(console, kKeyMessage);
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

void check_wfk(const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  TextString key;
  if (!read_key_character(block, line.text, key)) {
    const char* why = block.open_paren_pos == 0    ? "no \"(\""
                      : block.close_paren_pos == 0 ? "no \")\""
                                                   : "no key after the \"(\"";
    notes.push_back(std::string(kKeyMessage) + ": " + why);
    return;
  }
  const long inside = block.close_paren_pos - block.open_paren_pos - 1;
  if (inside == 0) {
    notes.push_back("\"()\" names no key: it waits for the \")\" key (\"( )\" waits for any key)");
  } else if (inside > 1) {
    notes.push_back("only the key " + quoted(key.view()) + " is waited for: " +
                    quoted(line.text.view().substr(static_cast<std::size_t>(block.open_paren_pos) + 1,
                                                   static_cast<std::size_t>(inside) - 1)) +
                    " is ignored");
  }
  note_ignored_after_close(notes, line);
}

}  // namespace korvel
