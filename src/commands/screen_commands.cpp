// SC1-SC3, RC1-RC3 and DONE; see screen_commands.h.
#include "commands/screen_commands.h"

#include <array>
#include <utility>

#include "commands/command_message.h"

namespace korvel {
namespace {

// Slot n uses index n - 1 here and in `screen_saved`, so SC2 writes "$KRVEL.$B2" and sets flag 1.
const std::array<TextString, 3> kScreenFileNames = {"$KRVEL.$B1", "$KRVEL.$B2", "$KRVEL.$B3"};
constexpr const char* kNotSavedMessage = "Screen was not saved";

// In a script a screen is restored only once the same script has saved it.
bool restore_refused(bool in_script, const std::array<bool, 3>& screen_saved, int slot) {
  // Shared by the run and the check so that both refuse the same lines. `slot` must be 1 to 3, as
  // the index is not checked. Outside a script nothing is refused, and a file left by an earlier
  // run can be restored.
  return in_script && !screen_saved[static_cast<std::size_t>(slot - 1)];
}

}  // namespace

void save_screen(RunState& run, int slot) {
  Console& console = run.console;
  const TextString& name = kScreenFileNames[static_cast<std::size_t>(slot - 1)];
  // The cursor goes to the top left before the file is tried, so it moves even when the save
  // fails.
  console.console_goto(1, 1);
  run.io_status = static_cast<std::int16_t>(console.file_create(name));
  if (run.io_status != 0) return;
  run.screen_buffer() = std::as_const(console).video_cells();
  run.io_status = static_cast<std::int16_t>(console.file_write_record(run.screen_buffer()));
  // Must come before the close, whose status replaces that of the write in `io_status`.
  if (run.io_status == 0) run.screen_saved[static_cast<std::size_t>(slot - 1)] = true;
  run.io_status = static_cast<std::int16_t>(console.file_close());
}

void restore_screen(RunState& run, int slot) {
  Console& console = run.console;
  const TextString& name = kScreenFileNames[static_cast<std::size_t>(slot - 1)];
  if (restore_refused(run.in_script, run.screen_saved, slot)) {
    write_command_message(console, kNotSavedMessage);
    return;
  }
  run.io_status = static_cast<std::int16_t>(console.file_open_existing(name));
  run.io_status = static_cast<std::int16_t>(console.file_read_record(run.screen_buffer()));
  // The record is read into the buffer first, so a failed read leaves the screen as it was.
  if (run.io_status == 0) console.video_cells() = run.screen_buffer();
  run.io_status = static_cast<std::int16_t>(console.file_close());
}

void discard_saved_screens(RunState& run) {
  // A failed erase does not stop the others; `io_status` ends with the result for the third file.
  for (const TextString& name : kScreenFileNames) run.io_status = static_cast<std::int16_t>(run.console.file_erase(name));
}

// A save is taken to succeed: whether the file can be made is known only when it
// runs.
void check_save(const CheckedLine& line, Notes& notes, int slot) {
  // Stands in for the run's own flag: after SC2 a later RC2 passes check_restore, while RC3 is
  // still noted. Lines must therefore be checked in script order.
  line.state.screen_saved[static_cast<std::size_t>(slot - 1)] = true;
  check_takes_nothing(line, notes);
}

void check_restore(const CheckedLine& line, Notes& notes, int slot) {
  if (restore_refused(line.state.in_script, line.state.screen_saved, slot)) {
    notes.push_back(std::string(kNotSavedMessage) + ": no SC" + std::to_string(slot) +
                    " earlier in this script (a script restores only the screens it saved)");
  }
  // Reached after a refusal too, so one line can get both notes.
  check_takes_nothing(line, notes);
}

}  // namespace korvel
