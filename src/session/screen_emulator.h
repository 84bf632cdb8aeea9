// The session's terminal emulator: libvterm's state layer reads what the programs
// inside write, and its callbacks keep the display's own cells (CP437 characters
// and PC attributes), its cursor and the cursor's visibility. The emulator keeps
// no cells of its own, so a display taken back from the file (korvel's cells, with
// their exact codes) needs only its cursor given to the emulator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/key_decoder.h"
#include "session/parser_mirror.h"
#include "session/pc_colours.h"

struct VTerm;
struct VTermState;

namespace korvel {

class ScreenEmulator {
 public:
  // How plain text reaches the display: runs of printable ASCII that libvterm would
  // simply print are written straight into the cells (kDirect), or every byte goes
  // through libvterm (kThroughLibvterm, what the direct way is measured against).
  enum class TextPath { kDirect, kThroughLibvterm };

  // `utf8`: the programs inside write UTF-8, else single bytes.
  explicit ScreenEmulator(bool utf8, TextPath text_path = TextPath::kDirect);
  ~ScreenEmulator();
  ScreenEmulator(const ScreenEmulator&) = delete;
  ScreenEmulator& operator=(const ScreenEmulator&) = delete;

  // Takes in what the programs inside wrote.
  void write(std::string_view bytes);
  // The display becomes `state`; its cursor and visibility go to the emulator.
  void take_display(const DisplayState& state);

  Display& display() { return display_; }
  // What the emulator answers the programs inside (cursor reports, its identity),
  // for the caller to send them and clear.
  std::string& answers() { return answers_; }
  // Whether the display changed since the last `clear_changed`.
  bool changed() const { return changed_; }
  void clear_changed() { changed_ = false; }
  // How many cells runs of text have had written directly, libvterm passed by.
  std::size_t cells_written_directly() const { return cells_written_directly_; }

  // What the programs inside asked of the terminal's input: mouse reporting (0
  // none, 1 clicks, 2 drags, 3 all motion), bracketed paste and focus events.
  struct InputModes {
    int mouse = 0;
    bool paste = false;
    bool focus = false;
    bool operator==(const InputModes&) const = default;
  };
  InputModes input_modes();
  // Input from the outer terminal, encoded by libvterm for the inside's modes (the
  // cursor-key and keypad modes, the mouse protocol) into `answers()`: a key, a
  // paste's brackets and its text as it came, focus, and a mouse event at a cell
  // of the screen (0-based).
  void send_key(const DecodedKey& key);
  void start_paste();
  void end_paste();
  void send_raw(std::string_view bytes);
  void send_focus(bool in);
  void send_mouse(const MouseReport& report, int column, int row);

  // libvterm's callbacks, through the emulator given as `user`.
  struct Callbacks;

 private:
  // Takes in a piece no larger than libvterm's stack buffer, runs of text directly.
  void write_piece(std::string_view piece);
  // The final byte at `at` of a sequence the mirror watches for: libvterm takes
  // everything before it, then the byte, or in place of a REP with nothing to
  // repeat, a CAN that drops it (libvterm would repeat a glyph of no width for
  // ever), or in place of a switch to the alternate screen shown already a
  // clear of it, or in place of SCOSC and SCORC the DEC forms. After a reset, the saved cursor is made the
  // reset one; after IL and DL, the cursor goes to the left margin; ICH and DCH
  // outside the scrolling region are done here. Gives the new `fed`.
  std::size_t watch_sequence_end(std::string_view piece, std::size_t fed, std::size_t at);
  // Writes what fits on the cursor's row of `text` (it follows `first`, which
  // libvterm has just printed, and comes before a character it will print) into
  // the cells and moves libvterm's cursor past it. Gives the number of cells
  // written, or -1 where libvterm must print the text itself.
  int write_text_directly(char first, std::string_view text);
  void feed(std::string_view bytes);
  // Right after a reset: the cursor saved is the reset one.
  void save_default_cursor();
  // Feeds bytes of the emulator's own to libvterm, the mirror following them.
  void feed_followed(std::string_view bytes);
  // ICH (`insert`) or DCH of `count` characters at the cursor, done here.
  void shift_characters(bool insert, int count);
  void set_cell(int column, int row, std::uint8_t code, std::uint8_t attribute);
  void fill(int start_row, int end_row, int start_column, int end_column, std::uint8_t attribute);
  void move_cells(int dest_row, int dest_column, int src_row, int src_column, int rows, int columns);
  void scroll_up_whole_screen(int count);
  void set_alternate_screen(bool on);
  // The attribute of text written now, and of cells erased now (no blink).
  void update_pen();

  VTerm* terminal_;
  VTermState* state_;
  int mouse_mode_ = 0;  // as libvterm last set it
  TextPath text_path_;
  ParserMirror mirror_;
  Display display_;
  PenColours pen_;
  std::uint8_t attribute_ = 0x07;
  std::uint8_t erase_attribute_ = 0x07;
  bool alternate_ = false;
  std::array<std::uint8_t, kCellBytes> primary_cells_{};  // while the alternate screen is shown
  std::string answers_;
  bool changed_ = false;
  std::size_t cells_written_directly_ = 0;
  // The width of the glyph libvterm last printed as text, which REP repeats; DECALN
  // fills the screen without changing it.
  int last_glyph_width_ = 0;
  bool aligning_ = false;
  // libvterm scrolled or erased cells while taking in a watched sequence.
  bool cells_changed_ = false;
  // What libvterm did with the first character of a run, fed alone: the direct
  // way goes on only where it printed just that character, in one plain cell, and
  // moved no cells (insert mode) doing so.
  struct FirstCharacter {
    int glyphs = 0;
    std::uint32_t character = 0;
    int column = 0, row = 0;
    bool plain = false;
    bool moved_cells = false;
  };
  FirstCharacter first_;
};

}  // namespace korvel
