// The drawing commands; see box_commands.h. Each hands its numbers unchanged to the
// drawing operation once the list has parsed and the bottom-right corner is neither
// left of nor above the top-left one, compared as unsigned 16-bit numbers.
#include "commands/box_commands.h"

#include "commands/command_message.h"
#include "commands/command_numbers.h"
#include "console/drawing.h"

namespace korvel {
namespace {

// P1 to P9 as the drawing operations take them, or false after the command's
// message.
bool read_rectangle(RunState& run, int count, const char* parameter_message, const char* coordinate_message,
                    std::array<std::uint16_t, 9>& p) {
  ParameterBlock& block = run.parameters;
  read_command_numbers(block, run.command_line, count, run.console);
  if (block.param_error) {
    write_command_message(run.console, parameter_message);
    return false;
  }
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(block.params[i]);
  if (p[2] < p[0] || p[3] < p[1]) {
    write_command_message(run.console, coordinate_message);
    return false;
  }
  return true;
}

}  // namespace

void run_bx(RunState& run) {
  std::array<std::uint16_t, 9> p{};
  if (!read_rectangle(run, 7, "Invalid BX Parameters", "Invalid BX Coordinates", p)) return;
  draw_box(run.console, run.video_registers, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

void run_ws(RunState& run) {
  std::array<std::uint16_t, 9> p{};
  if (!read_rectangle(run, 9, "Invalid WS Parameters", "Invalid WS Coordinates", p)) return;
  draw_shadowed_window(run.console, run.video_registers, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}

void run_wns(RunState& run) {
  std::array<std::uint16_t, 9> p{};
  if (!read_rectangle(run, 6, "Invalid WNS Parameters", "Invalid WNS Coordinates", p)) return;
  draw_window(run.console, p[0], p[1], p[2], p[3], p[4], p[5]);
}

}  // namespace korvel
