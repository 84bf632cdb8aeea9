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

constexpr const char* kWaitMessage = "Invalid WAI Parameters";

// The count of seconds between the parentheses; false, with the reason in `fault`
// when the text there is not a number, when there is none.
bool parse_count(ParameterBlock& block, const TextString& command_line, NumberFault& fault) {
  extract_paren_argument(block, command_line);
  if (block.param_error) return false;
  block.number_error = false;
  fault = text_to_number(block, block.paren_argument);
  return !block.number_error;
}

}  // namespace

void run_con(RunState& run) {
  cursor_show(run.console, run.video_registers);
  run.cursor_on = true;
  run.cursor_switched = true;
}

void run_coff(RunState& run) {
  cursor_off(run.console, run.video_registers);
  run.cursor_on = false;
  run.cursor_switched = true;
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
  NumberFault fault = NumberFault::kNone;
  if (!parse_count(block, run.command_line, fault)) {
    write_command_message(run.console, kWaitMessage);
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

void check_wai(const CheckedLine& line, Notes& notes) {
  ParameterBlock block;
  NumberFault fault = NumberFault::kNone;
  if (!parse_count(block, line.text, fault)) {
    note_number_refusal(notes, kWaitMessage, block, fault);
    return;
  }
  if (block.number_value < 0) notes.push_back("a count of " + std::to_string(block.number_value) + " waits no time");
  note_ignored_after_close(notes, line);
}

}  // namespace korvel
