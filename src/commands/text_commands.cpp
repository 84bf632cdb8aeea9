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

// What a text command writes from X in one go: the text, the row end blanked
// under it, or the bar of the centred text.
enum class Written : std::uint8_t { kText, kRowEnd, kCentredBar };

// A command that writes the text after its ")" at X, Y in BG and FG; a command
// that fits the text into the room from X to column 80 has a message for a text
// that does not fit.
struct TextCommand {
  const char* message;
  const char* too_long_message;  // null when the text needs no room
  Written written;
};

constexpr TextCommand kWriteAt{"Invalid WRC Parameters", nullptr, Written::kText};
constexpr TextCommand kClearAndWrite{"Invalid WRCL Parameters", "Text is too long", Written::kRowEnd};
constexpr TextCommand kCentred{"Invalid WC Parameters", "Text cannot be centered - Text too long",
                               Written::kCentredBar};
constexpr const char* kCursorMessage = "Invalid XY Parameters";
constexpr NumberRoles kTextNumbers{{Role::kColumn, Role::kRow, Role::kBackground, Role::kForeground}, 4};
constexpr NumberRoles kCursorNumbers{{Role::kColumn, Role::kRow}, 2};

// Parses X, Y, BG, FG and the text after the ")", or gives false after the
// command's message.
bool read_text_command(RunState& run, const char* message) {
  ParameterBlock& block = run.parameters;
  read_command_numbers(block, run.command_line, kTextNumbers.count, run.console);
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
int room_from(const ParameterBlock& block) { return 81 - block.params[0]; }

// The text must be shorter than the room to fit in it.
bool too_long(const ParameterBlock& block) { return static_cast<int>(block.text_argument.size()) >= room_from(block); }

// WR's text: what stands between the first "(" and the first ")", cut to 80.
void read_wr_text(ParameterBlock& block, const TextString& command_line) {
  block.open_paren_pos = static_cast<std::int16_t>(command_line.find('('));
  block.close_paren_pos = static_cast<std::int16_t>(command_line.find(')'));
  block.text_argument = command_line.substr(block.open_paren_pos + 1, block.close_paren_pos - block.open_paren_pos - 1);
}

// A text longer than the 80 characters a command keeps.
void note_text_cut(Notes& notes, std::size_t length) {
  if (length > BoundedText<80>::capacity) {
    notes.push_back("the text is " + std::to_string(length) + " characters long: only its first 80 are written");
  }
}

void check_text_command(const TextCommand& command, const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  const ListReading reading = parse_number_list(block, line.text, kTextNumbers.count);
  if (block.param_error) {
    note_list_refusal(notes, command.message, reading, line.keyword, kTextNumbers);
    return;
  }
  extract_trailing_text(block, line.text);
  const int room = room_from(block);
  const long length = static_cast<long>(block.text_argument.size());
  if (command.too_long_message != nullptr && too_long(block)) {
    notes.push_back(std::string(command.too_long_message) + ": " +
                    (room <= 0 ? "column " + std::to_string(block.params[0]) + " leaves no room before column 80"
                               : "the text after \")\" has " + std::to_string(length) +
                                     " characters, its first blank included; from column " +
                                     std::to_string(block.params[0]) + " at most " + std::to_string(room - 1) +
                                     " fit"));
    return;
  }
  note_ranges(notes, kTextNumbers, block.params);
  note_text_cut(notes, line.text.size() - line.text.find(')'));
  const std::int16_t x = block.params[0], y = block.params[1];
  const std::string_view text = block.text_argument.view();
  switch (command.written) {
    case Written::kText: note_write_reach(notes, x, y, {text}); break;
    case Written::kRowEnd:
      note_write_reach(notes, x, y, {std::string(static_cast<std::size_t>(room), ' '), text});
      break;
    case Written::kCentredBar:
      note_write_reach(notes, x, y, {centre_text(block.text_argument, static_cast<std::uint16_t>(room)).view()});
      break;
  }
}

}  // namespace

void run_xy(RunState& run) {
  ParameterBlock& block = run.parameters;
  read_command_numbers(block, run.command_line, kCursorNumbers.count, run.console);
  if (block.param_error) {
    write_command_message(run.console, kCursorMessage);
    return;
  }
  run.console.console_goto(static_cast<std::uint8_t>(block.params[0]), static_cast<std::uint8_t>(block.params[1]));
}

void run_wr(RunState& run) {
  read_wr_text(run.parameters, run.command_line);
  run.console.console_write_line(run.parameters.text_argument);
}

void run_wrc(RunState& run) {
  if (!read_text_command(run, kWriteAt.message)) return;
  write_at(run.console, param(run, 1), param(run, 2), param(run, 3), param(run, 4), run.parameters.text_argument);
}

void run_wrcl(RunState& run) {
  if (!read_text_command(run, kClearAndWrite.message)) return;
  if (too_long(run.parameters)) {
    write_command_message(run.console, kClearAndWrite.too_long_message);
    return;
  }
  clear_and_write(run.console, param(run, 1), param(run, 2), param(run, 3), param(run, 4),
                  run.parameters.text_argument, static_cast<std::uint16_t>(room_from(run.parameters)));
}

void run_wc(RunState& run) {
  if (!read_text_command(run, kCentred.message)) return;
  if (too_long(run.parameters)) {
    write_command_message(run.console, kCentred.too_long_message);
    return;
  }
  write_at(run.console, param(run, 1), param(run, 2), param(run, 3), param(run, 4),
           centre_text(run.parameters.text_argument, static_cast<std::uint16_t>(room_from(run.parameters))));
}

void check_xy(const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  const ListReading reading = parse_number_list(block, line.text, kCursorNumbers.count);
  if (block.param_error) {
    note_list_refusal(notes, kCursorMessage, reading, line.keyword, kCursorNumbers);
    return;
  }
  note_ranges(notes, kCursorNumbers, block.params);
  note_ignored_after_close(notes, line);
}

void check_wr(const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  read_wr_text(block, line.text);
  if (block.close_paren_pos == 0) {
    notes.push_back("no \")\": WR writes an empty line");
  } else if (block.open_paren_pos == 0) {
    notes.push_back("no \"(\": WR writes the line itself up to its \")\"");
  } else if (block.close_paren_pos < block.open_paren_pos) {
    notes.push_back("the first \")\" stands before the \"(\": WR writes an empty line");
  } else {
    note_text_cut(notes, static_cast<std::size_t>(block.close_paren_pos - block.open_paren_pos - 1));
    note_ignored_after_close(notes, line);
  }
}

void check_wrc(const CheckedLine& line, Notes& notes) { check_text_command(kWriteAt, line, notes); }
void check_wrcl(const CheckedLine& line, Notes& notes) { check_text_command(kClearAndWrite, line, notes); }
void check_wc(const CheckedLine& line, Notes& notes) { check_text_command(kCentred, line, notes); }

}  // namespace korvel
