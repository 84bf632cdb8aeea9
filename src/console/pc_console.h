// The console services on the display: the screen operations work on the display's
// cells and cursor, the rest on the POSIX services that stand in for the PC. In
// tests it works on a display in memory; in the program, on the display file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "display/display.h"
#include "display/display_host.h"
#include "sound/speaker.h"
#include "terminal/key_decoder.h"

namespace korvel {

class Keyboard;

class PcConsole : public Console {
 public:
  // Console start-up: a mode other than 7 or 0-3 becomes mode 3, and
  // `text_attribute` takes the attribute under the cursor without its blink bit.
  // `host` and `keyboard` may be null: nothing is shown, and no key ever comes. The
  // host hears of every use of the cursor's position and of every command that
  // places the cursor.
  PcConsole(Display& display, DisplayHost* host, Keyboard* keyboard);
  ~PcConsole() override { file_close(); }
  PcConsole(const PcConsole&) = delete;
  PcConsole& operator=(const PcConsole&) = delete;

  void console_clear() override;
  void console_goto(std::uint8_t column, std::uint8_t row) override;
  std::uint8_t console_where_x() const override;
  std::uint8_t console_where_y() const override;
  void console_set_foreground(std::uint8_t colour) override;
  void console_set_background(std::uint8_t colour) override;
  std::uint8_t text_attribute() const override { return text_attribute_; }
  void console_write(const TextString& text) override;
  void console_write_line(const TextString& text) override;
  void console_store(const TextString& text) override;
  const std::array<std::uint8_t, kCellBytes>& video_cells() const override;
  std::array<std::uint8_t, kCellBytes>& video_cells() override;
  void video_bios_call(VideoRegisters& registers) override;

  bool key_pressed() override;
  int read_key() override;
  // Waits up to `timeout_ms` (-1: no bound) for a key to read, letting go of the
  // display meanwhile as every wait does; false when none is there.
  bool wait_for_key(int timeout_ms);
  // While on, the terminal is asked for mouse reports and a report counts as a key
  // for `wait_for_key`; off, they are dropped and the terminal's mode put back.
  void ask_for_mouse(bool on);
  // Takes the mouse report that is next, when no key comes before it.
  bool take_mouse(MouseReport& report);
  // The bytes of the character the last key read typed (see Keyboard::last_typed).
  std::string last_key_typed() const;
  // While on, the terminal is asked to bracket what is pasted, so that a paste's
  // keys are told from typed ones; off, the terminal's mode is put back.
  void ask_for_pastes(bool on);
  // Whether the last key read came in a paste, and dropping the rest of that
  // paste (see Keyboard::drop_paste).
  bool last_key_pasted() const;
  void drop_paste();

  DisplayHost* display_host() override { return host_; }
  bool interrupted() const override;
  void delay_ms(std::uint16_t milliseconds) override;
  void sound_start(std::uint16_t hertz) override;
  void sound_stop() override;
  DosDate get_date() override;
  DosTime get_time() override;

  void set_break_check(bool on) override;
  TextString get_env(const TextString& name) override { return environment_value(name); }
  // What get_env gives, without a console: the check of a script asks it too.
  static TextString environment_value(const TextString& name);
  void run_program(const TextString& path, const TextString& tail, ProgramPath kind) override;

  int file_create(const TextString& name) override;
  int file_open_existing(const TextString& name) override;
  int file_write_record(const std::array<std::uint8_t, kCellBytes>& record) override;
  int file_read_record(std::array<std::uint8_t, kCellBytes>& record) override;
  int file_close() override;
  int file_erase(const TextString& name) override;

  // The speaker behind sound_start and sound_stop; tests read the tones it sounded.
  Speaker& speaker() { return speaker_; }

 protected:
  // The program `run_program` would start, nullopt when it would pass it over.
  std::optional<ProgramLaunch> program_launch(const TextString& path, const TextString& tail, ProgramPath kind);

 private:
  // Tells the host that the cursor's position is about to be used.
  void cursor_read() const;

  Display& display_;
  DisplayHost* host_;
  Keyboard* keyboard_;
  std::uint8_t text_attribute_;
  int record_file_ = -1;
  // A record file being created: the name it takes once its record is written, and
  // the new file's own name until then.
  std::string record_name_;
  std::string record_temporary_;
  Speaker speaker_;
};

}  // namespace korvel
