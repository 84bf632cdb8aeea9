// SC1-SC3, RC1-RC3 and DONE; see screen_commands.h.
#include "commands/screen_commands.h"

#include <array>
#include <utility>

#include "commands/command_message.h"

namespace korvel {
namespace {

const std::array<TextString, 3> kScreenFileNames = {"$KRVEL.$B1", "$KRVEL.$B2", "$KRVEL.$B3"};

}  // namespace

// `slot` must be 1 to 3, as it indexes the names and flags unchecked. The cursor goes to the top
// left even when the file cannot be created.
void save_screen(RunState& run, int slot) {
  Console& console = run.console;
  const TextString& name = kScreenFileNames[static_cast<std::size_t>(slot - 1)];
  console.console_goto(1, 1);
  run.io_status = static_cast<std::int16_t>(console.file_create(name));
  if (run.io_status != 0) return;
  run.screen_buffer = std::as_const(console).video_cells();
  run.io_status = static_cast<std::int16_t>(console.file_write_record(run.screen_buffer));
  // The flag records that the write succeeded, because closing the file replaces `io_status` on
  // the next line.
  if (run.io_status == 0) run.screen_saved[static_cast<std::size_t>(slot - 1)] = true;
  run.io_status = static_cast<std::int16_t>(console.file_close());
}

void restore_screen(RunState& run, int slot) {
  Console& console = run.console;
  const TextString& name = kScreenFileNames[static_cast<std::size_t>(slot - 1)];
  // Within a script, only a slot marked as saved in this run is restored; outside one, a file
  // already on disk will do.
  if (run.in_script && !run.screen_saved[static_cast<std::size_t>(slot - 1)]) {
    write_command_message(console, "Screen was not saved");
    return;
  }
  run.io_status = static_cast<std::int16_t>(console.file_open_existing(name));
  run.io_status = static_cast<std::int16_t>(console.file_read_record(run.screen_buffer));
  // The screen changes only after a complete read, so a failed one leaves it as it was.
  if (run.io_status == 0) console.video_cells() = run.screen_buffer;
  run.io_status = static_cast<std::int16_t>(console.file_close());
}

void discard_saved_screens(RunState& run) {
  // Tries all three files, saved or not; `io_status` ends with the result for the third.
  for (const TextString& name : kScreenFileNames) run.io_status = static_cast<std::int16_t>(run.console.file_erase(name));
}

}  // namespace korvel
