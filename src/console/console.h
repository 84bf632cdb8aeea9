// The console and DOS services: the one adapter between the program and the PC's
// screen, keyboard, speaker, clock, environment, programs and files. Everything
// above it is plain logic; the real implementation (PcConsole) works on the display.
#pragma once

#include <array>
#include <cstdint>

#include "display/display.h"
#include "display/display_host.h"
#include "display/video_registers.h"
#include "system/program_runner.h"
#include "text/text_string.h"

namespace korvel {

struct DosDate {
  std::uint16_t year;
  std::uint8_t month, day, weekday;  // weekday 0 = Sunday
};

struct DosTime {
  std::uint8_t hour, minute, second, hundredths;
};

class Console {
 public:
  virtual ~Console() = default;

  // The screen. Positions are 1-based; the window is always the whole screen.
  virtual void console_clear() = 0;
  virtual void console_goto(std::uint8_t column, std::uint8_t row) = 0;
  virtual std::uint8_t console_where_x() const = 0;
  virtual std::uint8_t console_where_y() const = 0;
  virtual void console_set_foreground(std::uint8_t colour) = 0;
  virtual void console_set_background(std::uint8_t colour) = 0;
  virtual std::uint8_t text_attribute() const = 0;
  // Text at the cursor in `text_attribute` under the console rules (7 rings, 8 steps
  // back, 10 moves down, 13 returns); the line form adds 13, 10.
  virtual void console_write(const TextString& text) = 0;
  virtual void console_write_line(const TextString& text) = 0;
  // Text at the cursor with every code stored as its character, wrapping and
  // scrolling like any write: the drawing operations' border and shadow cells.
  virtual void console_store(const TextString& text) = 0;
  // The cell buffer to read, and to replace: every cell taken for writing is shown
  // again, whatever the terminal showed there.
  virtual const std::array<std::uint8_t, kCellBytes>& video_cells() const = 0;
  virtual std::array<std::uint8_t, kCellBytes>& video_cells() = 0;
  virtual void video_bios_call(VideoRegisters& registers) = 0;

  // The keyboard. `read_key` waits; it gives -1 when input has ended and no key will
  // ever come. An extended key gives 0, then its scan code.
  virtual bool key_pressed() = 0;
  virtual int read_key() = 0;

  // What holds the display (the display file and the terminal), for waits on outside
  // input that is not a key, such as a script read from a pipe or typed at the
  // terminal; null in memory.
  virtual DisplayHost* display_host() = 0;

  // True once a signal has asked the program to end: every loop and wait stops.
  virtual bool interrupted() const = 0;

  // Time and sound.
  virtual void delay_ms(std::uint16_t milliseconds) = 0;
  virtual void sound_start(std::uint16_t hertz) = 0;
  virtual void sound_stop() = 0;
  virtual DosDate get_date() = 0;
  virtual DosTime get_time() = 0;

  // DOS.
  virtual void set_break_check(bool on) = 0;
  // The value of an environment variable (name upper-cased, at most 31 characters),
  // or the empty text. COMSPEC that is not set at all names /bin/sh.
  virtual TextString get_env(const TextString& name) = 0;
  // Runs a program and returns when it has ended; one that cannot start is passed over.
  // `kind` tells whether the path ends in the ".EXE" that CEX appended.
  virtual void run_program(const TextString& path, const TextString& tail, ProgramPath kind) = 0;

  // Files of one 4000-byte record, in the current directory. Each gives the DOS
  // result code (0 = success) and never fails the program.
  virtual int file_create(const TextString& name) = 0;
  virtual int file_open_existing(const TextString& name) = 0;
  virtual int file_write_record(const std::array<std::uint8_t, kCellBytes>& record) = 0;
  virtual int file_read_record(std::array<std::uint8_t, kCellBytes>& record) = 0;
  virtual int file_close() = 0;
  virtual int file_erase(const TextString& name) = 0;
};

}  // namespace korvel
