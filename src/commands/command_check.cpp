// The sentences of the check; see command_check.h.
#include "commands/command_check.h"

#include "display/display.h"

namespace korvel {
namespace {

// Turns the outcome of a parse, or of a trial write on a private display, into sentences appended
// to the caller's notes in the order of the calls. The two refusal functions are for a reading
// that failed and put the command's own message before the reason. The range and reach functions
// work on numbers that did parse, and add a note only where the result would differ from what was
// written. No function here writes to the run's console.
std::string_view role_name(Role role) {
  switch (role) {
    case Role::kColumn:
      return "column";
    case Role::kRow:
      return "row";
    case Role::kRightColumn:
      return "right column";
    case Role::kBottomRow:
      return "bottom row";
    case Role::kBackground:
      return "background";
    case Role::kForeground:
      return "foreground";
    case Role::kShadowBackground:
      return "shadow background";
    case Role::kShadowForeground:
      return "shadow foreground";
    case Role::kMode:
      return "mode";
    case Role::kSide:
      return "side";
  }
  return "number";
}

// Why a piece of text is not a number, after the piece itself.
std::string number_fault_words(NumberFault fault, std::string_view text) {
  switch (fault) {
    case NumberFault::kEmpty:
      // An item with nothing in it has no piece to show, so it only "is empty"; one made of spaces
      // is shown in its quotes as blank.
      return text.empty() ? "is empty" : quoted(text) + " is blank";
    case NumberFault::kNoDigits:
      return quoted(text) + " has no digits";
    case NumberFault::kBlankAfter:
      return quoted(text) + " has a blank after its digits";
    case NumberFault::kTooLarge:
      return quoted(text) + " is too large";
    case NumberFault::kStray:
    case NumberFault::kNone:
      break;
  }
  return quoted(text) + " is not a number";
}

std::string numbers(int count) {
  if (count == 0) return "no numbers";
  return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

// Only spaces are removed, not tabs. The result is a view into the caller's text and must not
// outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Both ends count as on the screen, and zero or a negative value is off it: column 81 with a last
// of 80 gives "column 81 is off the screen (columns 1-80)".
void note_position(Notes& notes, Role role, std::int32_t value, int last) {
  if (value >= 1 && value <= last) return;
  const bool column = role == Role::kColumn || role == Role::kRightColumn;
  notes.push_back(std::string(role_name(role)) + " " + std::to_string(value) + " is off the screen (" +
                  (column ? "columns" : "rows") + " 1-" + std::to_string(last) + ")");
}

}  // namespace

std::string quoted(std::string_view text) {
  // The round brackets matter: with braces the 1 would be taken as a character of the string
  // instead of a count.
  std::string result(1, '"');
  result.append(text).push_back('"');
  return result;
}

void note_list_refusal(Notes& notes, const TextString& message, const ListReading& reading,
                       std::string_view keyword, const NumberRoles& roles) {
  std::string why;
  switch (reading.fault) {
    case ListReading::Fault::kNoOpen:
      why = "no \"(\" before the numbers";
      break;
    case ListReading::Fault::kNoClose:
      why = "no \")\" after the numbers";
      break;
    case ListReading::Fault::kCloseFirst:
      why = "the first \")\" stands before the \"(\"";
      break;
    case ListReading::Fault::kItemCount:
      why = numbers(reading.items) + " where " + std::string(keyword) + " takes " + std::to_string(roles.count);
      break;
    case ListReading::Fault::kNotNumber:
    case ListReading::Fault::kNone:
      // Items are counted from 1 and the roles from 0, so item 3 takes roles[2]. The item must
      // therefore lie between 1 and the size of the array when this branch is reached.
      why = "the " + std::string(role_name(roles.roles[static_cast<std::size_t>(reading.item - 1)])) + " (number " +
            std::to_string(reading.item) + ") " + number_fault_words(reading.number_fault, reading.item_text);
      break;
  }
  notes.push_back(message.str() + ": " + why);
}

void note_number_refusal(Notes& notes, const TextString& message, const ParameterBlock& block, NumberFault fault) {
  std::string why;
  // Positions count from 1 and 0 means not found. Both tests for 0 must come before the
  // comparison, or a missing ")" would count as standing before the "(". With both missing, only
  // the "(" is named.
  if (block.open_paren_pos == 0) {
    why = "no \"(\"";
  } else if (block.close_paren_pos == 0) {
    why = "no \")\"";
  } else if (block.close_paren_pos < block.open_paren_pos) {
    why = "the first \")\" stands before the \"(\"";
  } else {
    why = "the number between the parentheses " + number_fault_words(fault, block.paren_argument.view());
  }
  notes.push_back(message.str() + ": " + why);
}

void note_colour(Notes& notes, Role role, std::int32_t value) {
  const auto low = static_cast<std::uint8_t>(value);
  const bool background = role == Role::kBackground || role == Role::kShadowBackground;
  if (background ? value >= 0 && value <= 7 : value >= 0 && value <= 31) return;
  // Works out the colour from the low byte alone, as the run does. Background 9 shows as 9 & 7 =
  // 1; foreground 40 shows as 8 + 16 = 24, and foreground 256 as 0.
  const int shows = background ? low & 7 : (low & 15) + (low > 15 ? 16 : 0);
  notes.push_back(std::string(role_name(role)) + " " + std::to_string(value) + " is out of range (" +
                  (background ? "0-7" : "0-15, 16-31 blinking") + "): it shows as " + std::to_string(shows));
}

void note_ranges(Notes& notes, const NumberRoles& roles, const std::array<std::int16_t, 9>& params) {
  // Number i is judged by role i, and entries past the count are skipped because the command does
  // not use them. The count must not exceed the nine places of the arrays.
  for (std::size_t i = 0; i < static_cast<std::size_t>(roles.count); ++i) {
    const Role role = roles.roles[i];
    const std::int32_t value = params[i];
    switch (role) {
      case Role::kColumn:
      case Role::kRightColumn:
        note_position(notes, role, value, kScreenColumns);
        break;
      case Role::kRow:
      case Role::kBottomRow:
        note_position(notes, role, value, kScreenRows);
        break;
      case Role::kBackground:
      case Role::kForeground:
      case Role::kShadowBackground:
      case Role::kShadowForeground:
        note_colour(notes, role, value);
        break;
      case Role::kMode:
        // The cast keeps the low byte, so 300 is reported as code 44 and -1 as 255.
        if (value < 0 || value > 255) {
          notes.push_back("mode " + std::to_string(value) + " is taken as character code " +
                          std::to_string(static_cast<std::uint8_t>(value)));
        }
        break;
      case Role::kSide:
        break;
    }
  }
}

void note_ignored_after_close(Notes& notes, const CheckedLine& line) {
  const std::size_t close = line.text.find(')');
  if (close == 0) return;
  // The position counts from 1, so used as an offset from 0 it already points past the ")": in
  // "CL(3) x" it is 5, and the text from offset 5 is " x".
  const std::string_view after = trimmed(line.text.view().substr(close));
  if (!after.empty()) notes.push_back(quoted(after) + " after the \")\" is ignored");
}

void check_takes_nothing(const CheckedLine& line, Notes& notes) {
  // The limit is needed because substr throws when its start lies past the end; a keyword that
  // ends the line leaves an empty rest and no note.
  const std::string_view rest = trimmed(line.text.view().substr(std::min(line.keyword_end, line.text.size())));
  if (!rest.empty()) notes.push_back("takes no arguments: " + quoted(rest) + " is ignored");
}

void note_alone_in_call(Notes& notes, const CheckedLine& line, std::string_view what) {
  if (line.state.in_script) return;
  notes.push_back("sets " + std::string(what) +
                  " of later lines of the same script: alone in a call it changes nothing");
}

void note_write_reach(Notes& notes, std::int16_t x, std::int16_t y, std::initializer_list<std::string_view> texts) {
  if (x < 1 || x > kScreenColumns || y < 1 || y > kScreenRows) return;
  Display display;
  // This refers to the display's live state, so the cursor read through it moves with each
  // character written below.
  const DisplayState& cursor = display.state();
  int wrapped_onto = 0;
  bool corner_scrolls = false, line_feed_scrolls = false;
  for (const std::string_view text : texts) {
    // Each text starts again at the same place, but the display is not reset: its scroll count
    // runs on, and the findings of all the texts add up to at most one note of each kind.
    display.go_to(x, y);
    // A character stored in column 80 takes the cursor to the next row: the
    // writing runs past only when a character follows it.
    int wrapped_to = 0;
    for (const char c : text) {
      const auto code = static_cast<std::uint8_t>(c);
      // Taken before the write, since the write changes all three and the tests after it need the
      // old values.
      const int column = cursor.cursor_column, row = cursor.cursor_row, scrolls = display.scrolls_since_paint();
      // A wrap counts only once a further printing character lands after it. Ten characters from
      // column 71 end in column 80 and give no note; an eleventh goes onto the next row and sets
      // it. The first such row is kept.
      if (!console_code_acts(code) && wrapped_to != 0 && wrapped_onto == 0) wrapped_onto = wrapped_to;
      display.console_write_char(code, 0x07);
      // A higher scroll count means this very character scrolled the screen, so its code tells the
      // two causes apart.
      if (display.scrolls_since_paint() > scrolls) {
        (code == 10 ? line_feed_scrolls : corner_scrolls) = true;
      } else if (!console_code_acts(code) && column == kScreenColumns && wrapped_to == 0) {
        wrapped_to = row + 1;
      }
    }
  }
  if (wrapped_onto != 0) notes.push_back("the writing runs past column 80 onto row " + std::to_string(wrapped_onto));
  if (corner_scrolls) notes.push_back("writing into column 80 of row 25 scrolls the screen up one row");
  if (line_feed_scrolls) notes.push_back("a line feed (code 10) on row 25 scrolls the screen up one row");
}

bool reaches_last_cell(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, bool outline) {
  // The values are unsigned, so a -1 converted to 65535 reaches past the edge as x2 but lies
  // beyond it as x1.
  const bool within = x1 <= kScreenColumns && x2 >= kScreenColumns && y1 <= kScreenRows && y2 >= kScreenRows;
  // Given that the cell is within, it is on the outline only if an edge passes through it. From
  // (70, 20) to (90, 30) a filled area covers it, but a box does not.
  const bool on_outline = x1 == kScreenColumns || x2 == kScreenColumns || y1 == kScreenRows || y2 == kScreenRows;
  return within && (!outline || on_outline);
}

}  // namespace korvel
