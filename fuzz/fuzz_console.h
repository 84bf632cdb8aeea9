// The real console on a display in memory, for the fuzz targets of the command line
// and the script reader: everything that would reach outside the process (child
// programs, waits, sound, the screen-save files) stays inside it, so that a fuzzed
// command can neither run a program nor sleep nor write a file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "console/pc_console.h"
#include "display/display.h"

namespace korvel::fuzzing {

class FuzzConsole : public PcConsole {
 public:
  explicit FuzzConsole(Display& display) : PcConsole(display, nullptr, nullptr) {}

  void delay_ms(std::uint16_t) override {}
  void sound_start(std::uint16_t) override {}
  void sound_stop() override {}
  void run_program(const TextString&, const TextString&, ProgramPath) override {}

  // The screen-save files as records in memory, with the DOS result codes.
  int file_create(const TextString& name) override {
    open_name_ = name.str();
    records_[open_name_];
    return 0;
  }
  int file_open_existing(const TextString& name) override {
    if (records_.count(name.str()) == 0) return 2;
    open_name_ = name.str();
    return 0;
  }
  int file_write_record(const std::array<std::uint8_t, kCellBytes>& record) override {
    if (open_name_.empty()) return 103;
    records_[open_name_] = record;
    return 0;
  }
  int file_read_record(std::array<std::uint8_t, kCellBytes>& record) override {
    if (open_name_.empty()) return 103;
    record = records_[open_name_];
    return 0;
  }
  int file_close() override {
    if (open_name_.empty()) return 103;
    open_name_.clear();
    return 0;
  }
  int file_erase(const TextString& name) override { return records_.erase(name.str()) == 1 ? 0 : 2; }

 private:
  std::map<std::string, std::array<std::uint8_t, kCellBytes>> records_;
  std::string open_name_;
};

// What every run must leave: a display that the display file can hold.
inline void check_display(const Display& display) {
  const DisplayState& state = display.state();
  if (state.cursor_column < 1 || state.cursor_column > kScreenColumns || state.cursor_row < 1 ||
      state.cursor_row > kScreenRows || state.pending_key_count > kMaxPendingKeys) {
    std::abort();
  }
}

}  // namespace korvel::fuzzing
