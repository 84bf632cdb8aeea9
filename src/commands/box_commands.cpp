// The drawing commands; see box_commands.h. Each hands its numbers unchanged to the
// drawing operation once the list has parsed and the bottom-right corner is neither
// left of nor above the top-left one, compared as unsigned 16-bit numbers.
#include "commands/box_commands.h"

#include "commands/command_message.h"
#include "commands/command_numbers.h"
#include "console/drawing.h"

namespace korvel {
namespace {

// Runs and checks three rectangle commands, each described by one constant. On the run path,
// read_rectangle parses the line into the run's ParameterBlock, tests the corners and copies the
// numbers out for the drawing operation; a refused line gets a message and draws nothing. The
// check path parses into a block of its own and adds notes instead of drawing. Both paths take
// their count, messages and corner test from the same place, so a change there alters running and
// checking together.
struct RectangleCommand {
  const char* keyword;
  const char* parameter_message;
  const char* coordinate_message;
  NumberRoles numbers;
  bool outline;  // only the outline is drawn, not the cells inside it
  bool shadow;   // a drop shadow beside it
};

// Roles stand in the order the numbers are typed, and here background precedes foreground, the
// reverse of both windows. The 7 is the count given to the parser, so it has to change with the
// roles.
constexpr RectangleCommand kBox{"BX", "Invalid BX Parameters", "Invalid BX Coordinates",
                                {{Role::kColumn, Role::kRow, Role::kRightColumn, Role::kBottomRow,
                                  Role::kBackground, Role::kForeground, Role::kMode},
                                 7},
                                true,
                                false};
// The window's own pair is foreground then background, but the shadow's pair is background then
// foreground.
constexpr RectangleCommand kShadowedWindow{
    "WS", "Invalid WS Parameters", "Invalid WS Coordinates",
    {{Role::kColumn, Role::kRow, Role::kRightColumn, Role::kBottomRow, Role::kForeground, Role::kBackground,
      Role::kShadowBackground, Role::kShadowForeground, Role::kSide},
     9},
    false,
    true};
constexpr RectangleCommand kWindow{"WNS", "Invalid WNS Parameters", "Invalid WNS Coordinates",
                                   {{Role::kColumn, Role::kRow, Role::kRightColumn, Role::kBottomRow,
                                     Role::kForeground, Role::kBackground},
                                    6},
                                   false,
                                   false};

// The bottom-right corner left of or above the top-left one, as unsigned numbers.
bool corners_reversed(const std::array<std::int16_t, 9>& params) {
  // The cast turns -1 into 65535, so columns -1 to 5 count as reversed while -1 to -1 pass. Equal
  // corners pass too, as both comparisons are strict.
  const auto p = [&](std::size_t i) { return static_cast<std::uint16_t>(params[i]); };
  return p(2) < p(0) || p(3) < p(1);
}

// P1 to P9 as the drawing operations take them, or false after the command's
// message.
bool read_rectangle(RunState& run, const RectangleCommand& command, std::array<std::uint16_t, 9>& p) {
  ParameterBlock& block = run.parameters;
  // When a parenthesis is missing, this call writes a message of its own first, and the command's
  // message then lands on the next row.
  read_command_numbers(block, run.command_line, command.numbers.count, run.console);
  if (block.param_error) {
    write_command_message(run.console, command.parameter_message);
    return false;
  }
  if (corners_reversed(block.params)) {
    write_command_message(run.console, command.coordinate_message);
    return false;
  }
  // Copies all nine slots whatever the count; the callers with shorter lists pass on only the
  // slots they parsed.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(block.params[i]);
  return true;
}

void check_rectangle(const RectangleCommand& command, const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  const ListReading reading = parse_number_list(block, line.text, command.numbers.count);
  if (block.param_error) {
    note_list_refusal(notes, command.parameter_message, reading, command.keyword, command.numbers);
    return;
  }
  const auto& p = block.params;
  if (corners_reversed(p)) {
    // Columns are named first when both directions are reversed. The note prints the signed
    // values: BX(-1,1,5,5,0,7,1) gives right column 5 left of column -1.
    const bool columns = static_cast<std::uint16_t>(p[2]) < static_cast<std::uint16_t>(p[0]);
    notes.push_back(std::string(command.coordinate_message) + ": the " +
                    (columns ? "right column " + std::to_string(p[2]) + " is left of the column " + std::to_string(p[0])
                             : "bottom row " + std::to_string(p[3]) + " is above the row " + std::to_string(p[1])));
    return;
  }
  // Ranges only earn notes, because the run path refuses no number for its range.
  note_ranges(notes, command.numbers, p);
  const auto u = [&](std::size_t i) { return static_cast<std::uint16_t>(p[i]); };
  if (reaches_last_cell(u(0), u(1), u(2), u(3), command.outline)) {
    notes.push_back("drawing into column 80 of row 25 scrolls the screen up one row");
  } else if (command.shadow) {
    // Reached only when the window itself misses the last cell, so one line gets at most one
    // scroll note. Slot 8, the side, is parsed only for the command with a shadow.
    const ShadowCells shadow = shadow_cells(u(0), u(1), u(2), u(3), u(8));
    if (reaches_last_cell(shadow.strip_x1, shadow.strip_y1, shadow.strip_x2, shadow.strip_y2, false) ||
        reaches_last_cell(shadow.bottom_x1, shadow.bottom_y, shadow.bottom_x2, shadow.bottom_y, false)) {
      notes.push_back("the shadow reaches column 80 of row 25, and drawing it there scrolls the screen up one row");
    }
  }
  note_ignored_after_close(notes, line);
}

}  // namespace

void run_bx(RunState& run) {
  std::array<std::uint16_t, 9> p{};
  if (!read_rectangle(run, kBox, p)) return;
  draw_box(run.console, run.video_registers, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

void run_ws(RunState& run) {
  std::array<std::uint16_t, 9> p{};
  if (!read_rectangle(run, kShadowedWindow, p)) return;
  draw_shadowed_window(run.console, run.video_registers, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}

void run_wns(RunState& run) {
  std::array<std::uint16_t, 9> p{};
  if (!read_rectangle(run, kWindow, p)) return;
  draw_window(run.console, p[0], p[1], p[2], p[3], p[4], p[5]);
}

void check_bx(const CheckedLine& line, Notes& notes) { check_rectangle(kBox, line, notes); }
void check_ws(const CheckedLine& line, Notes& notes) { check_rectangle(kShadowedWindow, line, notes); }
void check_wns(const CheckedLine& line, Notes& notes) { check_rectangle(kWindow, line, notes); }

}  // namespace korvel
