// SDA and STI; see date_time_commands.h.
#include "commands/date_time_commands.h"

#include "commands/command_message.h"
#include "commands/command_numbers.h"
#include "console/console_helpers.h"

namespace korvel {
namespace {

// A number from 0 to 99 as two digits, with a leading "0" below 10.
void append_two_digits(BoundedText<8>& text, int number) {
  // For 45 the digits are 45 / 10 % 10 = 4 and 45 % 10 = 5, each added to '0'. The number must not
  // be negative, or the result falls before '0'.
  text.append(static_cast<char>('0' + number / 10 % 10));
  text.append(static_cast<char>('0' + number % 10));
}

// Three numbers in the two-digit form with a separator between them: "MM/DD/YY".
BoundedText<8> two_digit_fields(int first, int second, int third, char separator) {
  // Three pairs of digits and two separators fill the eight places exactly.
  BoundedText<8> text;
  append_two_digits(text, first);
  text.append(separator);
  append_two_digits(text, second);
  text.append(separator);
  append_two_digits(text, third);
  return text;
}

constexpr const char* kDateMessage = "Invalid SDA Parameters";
constexpr const char* kTimeMessage = "Invalid STI Parameters";
// The order must match the use of the numbers in write_clock_text, which takes them by index as
// column, row, background and foreground.
constexpr NumberRoles kClockNumbers{{Role::kColumn, Role::kRow, Role::kBackground, Role::kForeground}, 4};
// Both texts are eight characters: MM/DD/YY and HH:MM:SS.
constexpr long kClockTextLength = 8;

// The text is taken by reference because make_text fills that same field of the run during the
// call; a copy would still hold the old text.
void write_clock_text(RunState& run, const char* error_message, void (*make_text)(RunState&),
                      const BoundedText<8>& text) {
  ParameterBlock& block = run.parameters;
  Console& console = run.console;
  read_command_numbers(block, run.command_line, kClockNumbers.count, console);
  if (block.param_error) {
    write_command_message(console, error_message);
    return;
  }
  // The clock is read only after the numbers have parsed, so a refused line leaves the run's
  // earlier text as it was.
  make_text(run);
  const auto& p = block.params;
  write_at(console, static_cast<std::uint16_t>(p[0]), static_cast<std::uint16_t>(p[1]),
           static_cast<std::uint16_t>(p[2]), static_cast<std::uint16_t>(p[3]), text);
}

void check_clock_text(const CheckedLine& line, Notes& notes, const char* error_message) {
  ParameterBlock block;
  const ListReading reading = parse_number_list(block, line.text, kClockNumbers.count);
  if (block.param_error) {
    note_list_refusal(notes, error_message, reading, line.keyword, kClockNumbers);
    return;
  }
  note_ranges(notes, kClockNumbers, block.params);
  // Zeros serve in place of the real time, since only the number of printing characters decides
  // how far the writing reaches: from column 73 the eight end in column 80, from 74 the last goes
  // onto the next row.
  note_write_reach(notes, block.params[0], block.params[1], {std::string(static_cast<std::size_t>(kClockTextLength), '0')});
  note_ignored_after_close(notes, line);
}

}  // namespace

void make_date_text(RunState& run) {
  const DosDate date = run.console.get_date();
  // The remainder leaves the last two digits of the year, so 2009 becomes "09".
  run.date_text = two_digit_fields(date.month, date.day, date.year % 100, '/');
}

void make_time_text(RunState& run) {
  // One reading supplies all three fields, so they belong to the same moment.
  const DosTime time = run.console.get_time();
  run.time_text = two_digit_fields(time.hour, time.minute, time.second, ':');
}

void run_sda(RunState& run) { write_clock_text(run, kDateMessage, make_date_text, run.date_text); }

void run_sti(RunState& run) { write_clock_text(run, kTimeMessage, make_time_text, run.time_text); }

void check_sda(const CheckedLine& line, Notes& notes) { check_clock_text(line, notes, kDateMessage); }
void check_sti(const CheckedLine& line, Notes& notes) { check_clock_text(line, notes, kTimeMessage); }

}  // namespace korvel
