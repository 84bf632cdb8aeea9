// The run-wide state of one call of the program: the globals that the front end
// initialises and the commands and help screens share. One object per run, handed to
// every part, so every run (and every test) starts from the same initial state. It
// stands beside the console services it holds, below the help screens, the commands
// and the front end that use it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "display/video_registers.h"
#include "text/parameter_block.h"
#include "text/text_string.h"

namespace korvel {

struct RunState {
  explicit RunState(Console& console_in) : console(console_in) {}

  Console& console;

  TextString command_line;
  bool echo_on = false;
  bool in_script = false;
  bool cursor_on = true;
  // CON or COFF ran: the cursor is as the call switched it, however the call ends.
  bool cursor_switched = false;
  std::array<bool, 3> screen_saved{};
  TextString comspec_path;
  BoundedText<5> help_topic;
  ParameterBlock parameters;
  VideoRegisters video_registers;

  // The key wait's last key, the date and time texts, the screen-save files' state.
  std::uint8_t first_key_code = 0;
  std::uint8_t second_key_code = 0;
  BoundedText<8> date_text;
  BoundedText<8> time_text;
  std::int16_t io_status = 0;
  // The screen buffer, filled before each use (a save copies the display into
  // it, a restore reads its file into it): made at its first use, so that a call
  // that saves and restores no screen neither touches its 4 KB nor runs on a
  // stack made deeper by them.
  std::array<std::uint8_t, kCellBytes>& screen_buffer() {
    if (!screen_buffer_room) screen_buffer_room = std::make_unique_for_overwrite<std::array<std::uint8_t, kCellBytes>>();
    return *screen_buffer_room;
  }
  std::unique_ptr<std::array<std::uint8_t, kCellBytes>> screen_buffer_room;

  // `end_program`: set when the run is over (HALT, the missing-COMSPEC and
  // missing-script messages), so that every caller returns at once.
  bool ended = false;
  // A failure of console output or of script reading: the run ends with this
  // message on standard error and a non-zero exit status.
  std::string runtime_error;

  // True when the run is over for any reason, a signal that ends the call included.
  bool stopped() const { return ended || !runtime_error.empty() || console.interrupted(); }
};

}  // namespace korvel
