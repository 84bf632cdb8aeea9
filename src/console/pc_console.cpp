// The console services on the display and the POSIX services; see pc_console.h.
#include "console/pc_console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "system/fd_io.h"
#include "system/program_runner.h"
#include "system/signals.h"
#include "terminal/keyboard.h"
#include "text/cp437.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

// DOS result codes for the record files.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;

int dos_code_for(int error) { return error == ENOENT || error == ENOTDIR ? kFileNotFound : kAccessDenied; }

std::string system_name(const TextString& name) { return cp437_to_system_text(name.view()); }

}  // namespace

PcConsole::PcConsole(Display& display, DisplayHost* host, Keyboard* keyboard)
    : display_(display), host_(host), keyboard_(keyboard) {
  DisplayState& state = display_.state();
  if (state.video_mode != 7 && state.video_mode > 3) state.video_mode = 3;
  text_attribute_ = display_.attribute_at(state.cursor_column, state.cursor_row) & 0x7F;
}

void PcConsole::cursor_read() const {
  if (host_ != nullptr) host_->cursor_read();
}

void PcConsole::console_clear() {
  display_.clear(text_attribute_);
  if (host_ != nullptr) host_->cursor_placed();
}

void PcConsole::console_goto(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  display_.go_to(column, row);
  if (host_ != nullptr) host_->cursor_placed();
}

std::uint8_t PcConsole::console_where_x() const {
  cursor_read();
  return display_.state().cursor_column;
}

std::uint8_t PcConsole::console_where_y() const {
  cursor_read();
  return display_.state().cursor_row;
}

void PcConsole::console_set_foreground(std::uint8_t colour) {
  const std::uint8_t blink = colour > 15 ? 0x80 : 0x00;
  text_attribute_ = static_cast<std::uint8_t>((text_attribute_ & 0x70) | (colour & 0x0F) | blink);
}

void PcConsole::console_set_background(std::uint8_t colour) {
  text_attribute_ = static_cast<std::uint8_t>((text_attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void PcConsole::console_write(const TextString& text) {
  cursor_read();
  display_.console_write_text(text.view(), text_attribute_);
}

void PcConsole::console_write_line(const TextString& text) {
  console_write(text);
  display_.console_write_char(13, text_attribute_);
  display_.console_write_char(10, text_attribute_);
}

void PcConsole::console_store(const TextString& text) {
  cursor_read();
  display_.store_text(text.view(), text_attribute_);
}

const std::array<std::uint8_t, kCellBytes>& PcConsole::video_cells() const { return display_.state().video_cells; }

std::array<std::uint8_t, kCellBytes>& PcConsole::video_cells() {
  display_.mark_all_written();
  return display_.state().video_cells;
}

void PcConsole::video_bios_call(VideoRegisters& registers) {
  // Function 08h reads the cell under the cursor.
  if (registers.ah() == 0x08) cursor_read();
  display_.bios_call(registers);
}

bool PcConsole::key_pressed() { return keyboard_ != nullptr && keyboard_->key_pressed(display_); }

int PcConsole::read_key() {
  if (keyboard_ == nullptr) return -1;
  wait_for_key(-1);
  return keyboard_->read_key(display_);
}

std::string PcConsole::last_key_typed() const { return keyboard_ != nullptr ? keyboard_->last_typed() : std::string(); }

bool PcConsole::wait_for_key(int timeout_ms) {
  if (keyboard_ == nullptr) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int left = -1;
    if (timeout_ms >= 0) {
      const auto rest = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      left = static_cast<int>(std::max<long long>(0, rest.count()));
    }
    bool continued = false;
    if (host_ == nullptr || keyboard_->key_pressed(display_)) {
      if (keyboard_->wait_for_key(display_, left, &continued)) return true;
    } else {
      host_->release();
      const bool came = keyboard_->wait_for_key(display_, left, &continued);
      host_->reacquire();
      // What another call left in the display meanwhile is read first.
      if (came || key_pressed()) return true;
    }
    // Continued after a stop: the shell wrote on the terminal meanwhile, so the
    // wait goes on from a release, which paints the whole display again at once.
    if (!continued) return false;
  }
}

void PcConsole::ask_for_mouse(bool on) {
  if (keyboard_ == nullptr) return;
  keyboard_->keep_mouse_reports(on);
  if (host_ != nullptr) host_->report_mouse(on);
}

void PcConsole::ask_for_pastes(bool on) {
  if (keyboard_ != nullptr && host_ != nullptr) host_->bracket_pastes(on);
}

bool PcConsole::last_key_pasted() const { return keyboard_ != nullptr && keyboard_->last_pasted(); }

void PcConsole::drop_paste() {
  if (keyboard_ != nullptr) keyboard_->drop_paste();
}

bool PcConsole::take_mouse(MouseReport& report) { return keyboard_ != nullptr && keyboard_->take_mouse(display_, report); }

bool PcConsole::interrupted() const { return pending_signal() != 0; }

void PcConsole::delay_ms(std::uint16_t milliseconds) {
  if (interrupted()) return;
  // While the speaker sounds, the display was let go when the run of tones began,
  // and in tone mode the time passes in the playing of the tones.
  if (speaker_.on() && speaker_.hold(milliseconds)) return;
  const bool release = host_ != nullptr && !speaker_.on();
  if (release) host_->release();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // Continued after a stop, the pause paints the whole display again at once and
  // sleeps on; the display is let go meanwhile, by the pause or by the run of
  // tones it sounds in.
  while (sleep_until_signalled_or_continued(end)) {
    if (host_ == nullptr) continue;
    host_->reacquire();
    host_->release();
  }
  if (release) host_->reacquire();
}

void PcConsole::sound_start(std::uint16_t hertz) {
  if (speaker_.on()) {
    speaker_.start(hertz);
    return;
  }
  // A run of tones begins: the bell (when it stands for the tones) is shown, and the
  // display let go once for the whole run, not for every tone.
  if (speaker_.start(hertz)) display_.ring_bell();
  if (host_ != nullptr) host_->release();
}

void PcConsole::sound_stop() {
  if (!speaker_.on()) return;
  speaker_.stop();
  if (host_ != nullptr) host_->reacquire();
}

DosDate PcConsole::get_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint8_t>(local.tm_mon + 1),
          static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_wday)};
}

DosTime PcConsole::get_time() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return {static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min),
          static_cast<std::uint8_t>(local.tm_sec), static_cast<std::uint8_t>(now.tv_nsec / 10000000L)};
}

void PcConsole::set_break_check(bool on) {
  display_.state().break_check = on;
  if (host_ != nullptr) host_->set_interrupt_keys(on);
}

TextString PcConsole::environment_value(const TextString& name) {
  const TextString key = upper_case(name.substr(1, 31));
  const char* value = std::getenv(key.str().c_str());
  if (value == nullptr) return key == "COMSPEC" ? TextString("/bin/sh") : TextString();
  return TextString(system_text_to_cp437(value));
}

std::optional<ProgramLaunch> PcConsole::program_launch(const TextString& path, const TextString& tail,
                                                       ProgramPath kind) {
  return prepare_program(path, tail, kind, path == get_env("COMSPEC"));
}

void PcConsole::run_program(const TextString& path, const TextString& tail, ProgramPath kind) {
  const std::optional<ProgramLaunch> launch = program_launch(path, tail, kind);
  if (!launch) return;
  // The child gets the terminal as the system had it and may call korvel itself:
  // the display is written back and let go until it has ended.
  if (host_ != nullptr) host_->before_child();
  run_and_wait(*launch);
  if (host_ != nullptr) host_->after_child();
}

int PcConsole::file_create(const TextString& name) {
  file_close();
  // A save never writes into an existing file: the record goes into a new file
  // beside it, which takes the name once the record is whole. So a link (symbolic
  // or hard) in the name's place is replaced, never written through, and a call
  // killed during a save leaves the old save or the new one (a kill before the
  // rename also leaves the new file beside it, under its temporary name).
  std::string final_name = system_name(name);
  std::string temporary = final_name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return dos_code_for(errno);
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  record_file_ = fd;
  record_name_ = std::move(final_name);
  record_temporary_ = std::move(temporary);
  return 0;
}

int PcConsole::file_open_existing(const TextString& name) {
  file_close();
  // A symbolic link in the name's place counts as no file: a planted link cannot
  // show another file. Opened without waiting, so that a FIFO in the file's place
  // cannot hold the call, and kept only when it is a regular file.
  const int fd = open(system_name(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return dos_code_for(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return kAccessDenied;
  }
  record_file_ = fd;
  return 0;
}

int PcConsole::file_write_record(const std::array<std::uint8_t, kCellBytes>& record) {
  if (record_file_ < 0) return kFileNotOpen;
  if (!write_all(record_file_, record.data(), record.size())) return kDiskWriteError;
  if (record_temporary_.empty()) return 0;
  if (rename(record_temporary_.c_str(), record_name_.c_str()) != 0) return dos_code_for(errno);
  record_temporary_.clear();
  return 0;
}

int PcConsole::file_read_record(std::array<std::uint8_t, kCellBytes>& record) {
  if (record_file_ < 0) return kFileNotOpen;
  return read_all(record_file_, record.data(), record.size()) == static_cast<ssize_t>(record.size()) ? 0
                                                                                                  : kDiskReadError;
}

int PcConsole::file_close() {
  if (record_file_ < 0) return kFileNotOpen;
  const int result = close(record_file_);
  record_file_ = -1;
  // A save whose record was not written whole leaves the name as it was.
  if (!record_temporary_.empty()) unlink(record_temporary_.c_str());
  record_temporary_.clear();
  return result == 0 ? 0 : kDiskWriteError;
}

int PcConsole::file_erase(const TextString& name) {
  return unlink(system_name(name).c_str()) == 0 ? 0 : dos_code_for(errno);
}

}  // namespace korvel
