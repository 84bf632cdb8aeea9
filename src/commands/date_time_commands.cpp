// SDA and STI; see date_time_commands.h.
#include "commands/date_time_commands.h"

#include "commands/command_message.h"
#include "commands/command_numbers.h"
#include "console/console_helpers.h"

namespace korvel {
namespace {

// A number from 0 to 99 as two digits, with a leading "0" below 10.
void append_two_digits(BoundedText<8>& text, int number) {
  text.append(static_cast<char>('0' + number / 10 % 10));
  text.append(static_cast<char>('0' + number % 10));
}

// Three numbers in the two-digit form with a separator between them: "MM/DD/YY".
BoundedText<8> two_digit_fields(int first, int second, int third, char separator) {
  // Three pairs of digits and two separators fill the eight characters exactly.
  BoundedText<8> text;
  append_two_digits(text, first);
  text.append(separator);
  append_two_digits(text, second);
  text.append(separator);
  append_two_digits(text, third);
  return text;
}

// `text` refers to the run's own field, which `make_text` fills during the call, so the write sees
// the new value; a copy would hold the old one. On a parameter error the clock is not read and the
// field keeps its earlier text.
void write_clock_text(RunState& run, const char* error_message, void (*make_text)(RunState&),
                      const BoundedText<8>& text) {
  ParameterBlock& block = run.parameters;
  Console& console = run.console;
  read_command_numbers(block, run.command_line, 4, console);
  if (block.param_error) {
    write_command_message(console, error_message);
    return;
  }
  make_text(run);
  const auto& p = block.params;
  // The four numbers are X, Y, background and foreground, in the order `write_at` takes them.
  write_at(console, static_cast<std::uint16_t>(p[0]), static_cast<std::uint16_t>(p[1]),
           static_cast<std::uint16_t>(p[2]), static_cast<std::uint16_t>(p[3]), text);
}

}  // namespace

void make_date_text(RunState& run) {
  // Only the last two digits of the year are kept: 1995 gives 95 and 2005 gives 05.
  const DosDate date = run.console.get_date();
  run.date_text = two_digit_fields(date.month, date.day, date.year % 100, '/');
}

void make_time_text(RunState& run) {
  const DosTime time = run.console.get_time();
  run.time_text = two_digit_fields(time.hour, time.minute, time.second, ':');
}

// The date field is passed before it is filled; `make_date_text` fills it once the parameters have
// been read.
void run_sda(RunState& run) { write_clock_text(run, "Invalid SDA Parameters", make_date_text, run.date_text); }

void run_sti(RunState& run) { write_clock_text(run, "Invalid STI Parameters", make_time_text, run.time_text); }

}  // namespace korvel
