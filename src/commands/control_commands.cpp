// The control commands; see control_commands.h.
#include "commands/control_commands.h"

#include <algorithm>

#include "commands/command_message.h"
#include "console/console_helpers.h"
#include "text/number_reader.h"
#include "text/parameter_parser.h"

namespace korvel {
namespace {

// The chirp: tones from 1000 Hz rising by 90 Hz while they stay at most 1500 Hz.
constexpr int kChirpStart = 1000;
constexpr int kChirpStep = 90;
constexpr int kChirpEnd = 1500;
constexpr std::uint16_t kToneMilliseconds = 10;

// The longest single pause handed to the console: well inside its 16-bit count.
constexpr std::int64_t kPauseChunkMilliseconds = 60000;

void write_wai_error(RunState& run) { write_command_message(run.console, "Invalid WAI Parameters"); }

}  // namespace

void run_con(RunState& run) {
  cursor_show(run.console, run.video_registers);
  run.cursor_on = true;
}

void run_coff(RunState& run) {
  cursor_off(run.console, run.video_registers);
  run.cursor_on = false;
}

void run_dc(RunState& run) { run.console.set_break_check(false); }

void run_ec(RunState& run) { run.console.set_break_check(true); }

void sound_alarm(RunState& run) {
  for (int hertz = kChirpStart; hertz <= kChirpEnd && !run.stopped(); hertz += kChirpStep) {
    run.console.sound_start(static_cast<std::uint16_t>(hertz));
    run.console.delay_ms(kToneMilliseconds);
  }
  run.console.sound_stop();
}

void wait_seconds(RunState& run) {
  ParameterBlock& block = run.parameters;
  extract_paren_argument(block, run.command_line);
  if (block.param_error) {
    write_wai_error(run);
    return;
  }
  block.number_error = false;
  text_to_number(block, block.paren_argument);
  if (block.number_error) {
    write_wai_error(run);
    return;
  }
  // Formed in 64 bits, so that every count waits its whole length; a negative count
  // is no time at all.
  std::int64_t remaining = std::max<std::int64_t>(block.number_value, 0) * 1000;
  while (remaining > 0 && !run.stopped()) {
    const std::int64_t chunk = std::min(remaining, kPauseChunkMilliseconds);
    run.console.delay_ms(static_cast<std::uint16_t>(chunk));
    remaining -= chunk;
  }
}

}  // namespace korvel
