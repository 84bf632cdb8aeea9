// The display: the emulated PC text screen that stands in for video memory, the
// BIOS video service and the console's write rules. It knows nothing of files or
// terminals: writes go in, cells come out. The display file keeps it between calls
// and the terminal painter shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/video_registers.h"

namespace korvel {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr std::size_t kCellBytes = kScreenColumns * kScreenRows * 2;  // 4000
inline constexpr std::size_t kMaxPendingKeys = 64;

// How many of the terminal's latest answers to cursor reports are remembered.
inline constexpr std::size_t kKeptRoundTrips = 4;

// What the terminal has shown of its answers to cursor reports, kept with the
// display so that every call on the terminal knows it.
struct ReportHistory {
  std::array<std::uint16_t, kKeptRoundTrips> round_trips_ms{};  // the latest answers', newest first; 0: none
  std::uint8_t misses = 0;        // reports in a row that got no answer at all
  std::int64_t silent_since = 0;  // when the terminal was taken as silent (seconds of the system's clock)
  bool operator==(const ReportHistory&) const = default;
};

// Bell, back, down and return (7, 8, 10, 13): the codes that the console's write
// rule acts on rather than shows.
constexpr bool console_code_acts(std::uint8_t code) { return code < 14 && ((0x2580u >> code) & 1u) != 0; }

// Everything about the screen that outlasts a call.
struct DisplayState {
  std::array<std::uint8_t, kCellBytes> video_cells{};  // character, attribute per cell
  std::uint8_t cursor_column = 1;                      // 1 to 80
  std::uint8_t cursor_row = 1;                         // 1 to 25
  std::uint8_t cursor_start = 0x06;                    // bit 5 set: cursor hidden
  std::uint8_t cursor_end = 0x07;
  std::uint8_t video_mode = 3;
  bool break_check = true;
  bool terminal_silent = false;  // the terminal is taken as not answering cursor reports
  ReportHistory reports;
  std::uint8_t pending_key_count = 0;
  std::array<std::uint8_t, kMaxPendingKeys> pending_keys{};

  // The state of a display that has never been used.
  static DisplayState fresh();
  bool cursor_visible() const { return (cursor_start & 0x20) == 0; }
  bool operator==(const DisplayState&) const = default;
};

class Display {
 public:
  Display() : state_(DisplayState::fresh()) {}
  explicit Display(const DisplayState& state) : state_(state) {}

  DisplayState& state() { return state_; }
  const DisplayState& state() const { return state_; }

  std::uint8_t char_at(int column, int row) const { return state_.video_cells[offset(column, row)]; }
  std::uint8_t attribute_at(int column, int row) const { return state_.video_cells[offset(column, row) + 1]; }

  // The console write rule for one character in `attribute`: codes 7, 8, 10 and 13
  // act (bell, back, down, return), every other code is stored and the cursor
  // advances, wrapping past column 80 and scrolling the moment it passes row 25.
  void console_write_char(std::uint8_t code, std::uint8_t attribute);
  // Stores `code` as a character whatever its value, then advances like any other.
  void store_char(std::uint8_t code, std::uint8_t attribute);
  // The same for each code of a text in turn; the run of a text that stays within a
  // row is stored in one go.
  void console_write_text(std::string_view codes, std::uint8_t attribute);
  void store_text(std::string_view codes, std::uint8_t attribute);
  // Stores the codes in the cells from (column, row) along that row, as far as
  // column 80, without moving the cursor: a field or a menu drawn on the bottom
  // row does not scroll the screen. Ignored off the 80x25 screen.
  void put_cells(int column, int row, std::string_view codes, std::uint8_t attribute);
  // Ignored when the position is off the 80x25 screen.
  void go_to(int column, int row);
  // All cells spaces in `attribute`; cursor to 1,1.
  void clear(std::uint8_t attribute);
  // Everything up a row; the new bottom row blank in `attribute`.
  void scroll_up(std::uint8_t attribute);
  // What `count` calls of scroll_up leave of the scrolls and the written cells,
  // for cells that their owner has moved up and blanked itself.
  void note_scrolled_up(int count);
  // The BIOS video functions 01h, 08h and 0Fh; any other leaves the registers alone.
  void bios_call(VideoRegisters& registers);

  // What happened since the painter last looked: scrolls of the whole screen, bells
  // rung, and the cells written (0-based, row by row). A written cell is shown again
  // even when it holds what it held: the terminal may show something else there,
  // put there by a child program or by text written between two calls.
  int scrolls_since_paint() const { return scrolls_; }
  int bells_since_paint() const { return bells_; }
  bool written_since_paint(std::size_t cell) const { return written_[cell]; }
  void ring_bell() { ++bells_; }
  // Every cell counts as written: the cell buffer was replaced as a whole.
  void mark_all_written() { written_.fill(true); }
  void mark_written(std::size_t cell) { written_[cell] = true; }
  void forget_paint_events() {
    scrolls_ = bells_ = 0;
    written_.fill(false);
  }

 private:
  static std::size_t offset(int column, int row) {
    return static_cast<std::size_t>(((row - 1) * kScreenColumns + (column - 1)) * 2);
  }
  void advance(std::uint8_t attribute);
  void line_feed(std::uint8_t attribute);
  // Stores the codes from the cursor to before the row's last column, none of them
  // acting, and gives how many that was.
  std::size_t store_within_row(std::string_view codes, std::uint8_t attribute, bool stop_at_acting_codes);
  // Each code in turn as console_write_char (when `codes_act`) or store_char takes it.
  void put_text(std::string_view codes, std::uint8_t attribute, bool codes_act);

  DisplayState state_;
  int scrolls_ = 0;
  int bells_ = 0;
  // One flag a cell, not a bit: a run of written cells is marked in one go.
  std::array<bool, kScreenColumns * kScreenRows> written_{};
};

}  // namespace korvel
