// What `korvel --check` says about one command line, in sentences the commands
// build from their own reading of the line: the message the run would show and
// why, and what the run would do other than what the line seems to ask (a
// position off the screen, a colour out of its range, text that is ignored).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/parameter_parser.h"
#include "text/text_string.h"

namespace korvel {

// What the lines checked so far leave for the next, as a run's flags would: a
// script's saved screens.
struct CheckState {
  bool in_script = false;
  std::array<bool, 3> screen_saved{};
};

// A command line as the dispatcher read it.
struct CheckedLine {
  const TextString& text;
  std::string_view keyword;  // the keyword of the table entry that runs it
  // The characters the keyword was read from: the line from there on is what
  // follows the keyword.
  std::size_t keyword_end;
  CheckState& state;
};

// The notes on one line, each a sentence without the file and line number.
using Notes = std::vector<std::string>;

// What a number of a command's list stands for, and so which values it may take.
enum class Role : std::uint8_t {
  kColumn,
  kRow,
  kRightColumn,
  kBottomRow,
  kBackground,
  kForeground,
  kShadowBackground,
  kShadowForeground,
  kMode,
  kSide,
};

// The roles of a command's numbers, in the order written.
struct NumberRoles {
  std::array<Role, 9> roles;
  int count;
  std::span<const Role> used() const { return {roles.data(), static_cast<std::size_t>(count)}; }
};

// The run's `message` for a list that did not read, with what was wrong.
void note_list_refusal(Notes& notes, const TextString& message, const ListReading& reading,
                       std::string_view keyword, const NumberRoles& roles);

// The run's `message` for a one-number argument (between the parentheses) that
// did not read.
void note_number_refusal(Notes& notes, const TextString& message, const ParameterBlock& block, NumberFault fault);

// Every number of a list that parsed whose value lies outside what its role
// means: a position off the 80x25 screen, a colour out of its range, a mode past
// a character code.
void note_ranges(Notes& notes, const NumberRoles& roles, const std::array<std::int16_t, 9>& params);
// One colour number outside its range.
void note_colour(Notes& notes, Role role, std::int32_t value);

// Text after the first ")" that the command does not read.
void note_ignored_after_close(Notes& notes, const CheckedLine& line);
// The check of a command that reads nothing: text after its keyword is ignored.
void check_takes_nothing(const CheckedLine& line, Notes& notes);

// A command that only sets what later lines of the same script use: alone in a
// call it changes nothing. `what` says what it sets.
void note_alone_in_call(Notes& notes, const CheckedLine& line, std::string_view what);

// The texts (CP437) written one after the other from column `x` of row `y` by the
// console's rules, as the run writes them: past column 80 the writing goes on at
// the next row, and into column 80 of row 25, or with a line feed on row 25, it
// scrolls the screen. Codes 7, 8, 10 and 13 act, so a text holding them reaches
// where the cursor takes it, not as far as its length.
void note_write_reach(Notes& notes, std::int16_t x, std::int16_t y, std::initializer_list<std::string_view> texts);

// Whether the cells of a rectangle from (x1, y1) to (x2, y2), unsigned, of its
// outline only for a box, include column 80 of row 25: drawing that cell scrolls
// the screen.
bool reaches_last_cell(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, bool outline);

// "name" in quotes, as the notes show a piece of the line.
std::string quoted(std::string_view text);

}  // namespace korvel
