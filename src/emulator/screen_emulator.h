// The session's terminal emulator: the session's tokenizer reads what the
// programs inside write, libvterm's state layer takes the tokens in their plain,
// bounded form, and its callbacks keep the display's own cells (CP437 characters
// and PC attributes), its cursor and the cursor's visibility. The pen (SGR) is the
// emulator's own, and plain text mostly goes straight into the cells. What
// libvterm gets wrong or cannot survive is decided here instead: what a REP
// repeats, the status requests it does not know, the character sets saved with
// the cursor. The
// emulator keeps no cells of its own, so a display taken back from the file
// (korvel's cells, with their exact codes) needs only its cursor given to the
// emulator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/display.h"
#include "emulator/character_sets.h"
#include "emulator/graphic_rendition.h"
#include "emulator/stream_tokenizer.h"
#include "terminal/key_decoder.h"

struct VTerm;
struct VTermState;

namespace korvel {

class ScreenEmulator : private TokenSink {
 public:
  // How plain text reaches the display: runs of characters that libvterm would
  // simply print, one cell each, are written straight into the cells (kDirect),
  // or every token goes to libvterm (kThroughLibvterm, what the direct way is
  // measured against).
  enum class TextPath { kDirect, kThroughLibvterm };

  // `utf8`: the programs inside write UTF-8, else single bytes.
  explicit ScreenEmulator(bool utf8, TextPath text_path = TextPath::kDirect);
  ~ScreenEmulator() override;
  ScreenEmulator(const ScreenEmulator&) = delete;
  ScreenEmulator& operator=(const ScreenEmulator&) = delete;

  // Takes in what the programs inside wrote, from the front of `bytes`, up to and
  // with the first of korvel's marks among them (see session_protocol.h): true
  // when one ended, its body in `mark` and `bytes` left holding what follows it;
  // else all of `bytes` is taken. A mark shows nothing.
  bool write_to_mark(std::string_view& bytes, std::string& mark);
  // Takes in all of `bytes`, marks passed by.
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
  // Whether the programs inside may have changed those modes since the last
  // `clear_input_modes_changed` (they set or reset a private mode, or reset the
  // terminal).
  bool input_modes_changed() const { return input_modes_changed_; }
  void clear_input_modes_changed() { input_modes_changed_ = false; }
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
  // The tokens, on their way to libvterm.
  void text(std::string_view characters) override;
  void control(unsigned char code) override;
  void escape(const Sequence& sequence) override;
  void control_sequence(const Sequence& sequence) override;
  void string(StringKind kind, const Sequence& header, std::string_view data, bool cut) override;
  void mark(std::string_view body) override {
    mark_.assign(body);
    marked_ = true;
  }
  // The escape and control sequences acted on here, as tables of handlers
  // (screen_emulator_sequences.cpp); any other goes to libvterm as it came.
  struct Sequences;
  void align_screen(const Sequence& sequence);
  void reset_terminal(const Sequence& sequence);
  // After libvterm's DECSTR: insert mode off, autowrap on, the scrolling margins
  // the whole screen (the cursor staying where it is, a wrap pending kept), the
  // character sets as at the start, and the screen's saved cursor at home.
  void finish_soft_reset();
  void set_modes(const Sequence& sequence);
  void edit(const Sequence& sequence);
  // SGR, which the emulator's own pen takes in; libvterm never sees it.
  void set_graphic_rendition(const Sequence& sequence);
  void set_modes_one_by_one(const Sequence& sequence);
  void follow_modes(const Sequence& sequence);
  // libvterm's margins (0-based, the bottom and right ones the last row and
  // column inside), asked of libvterm itself, which keeps them.
  struct Margins {
    int top = 0, bottom = kScreenRows - 1;
    int left = 0, right = kScreenColumns - 1;
  };
  Margins margins();
  // Origin mode, which the emulator keeps itself: libvterm would keep the cursor
  // inside the margins after every control sequence there, where xterm leaves a
  // cursor restored outside them. A control sequence that places the cursor in
  // origin mode (`sequence`) goes to libvterm as its absolute form; false where it
  // places nothing.
  bool place_in_origin_mode(const Sequence& sequence);
  void go_home();
  // CUU, CUD, CNL and CPL, stopped at the margins as xterm stops them.
  void move_vertically(const Sequence& sequence);
  // A cursor report (CPR, DECXCPR): in origin mode relative to the margins.
  void report_cursor(const Sequence& sequence);
  // Autowrap switched on or off (`on`) while a character just printed in the last
  // column waits for the next one to wrap.
  void switch_autowrap(bool on);
  // REP: the last character libvterm printed, `count` times more.
  void repeat(int count);
  // Writes what fits on the cursor's row of `run` from `at` on (it follows
  // `first`, which libvterm has just printed, and comes before a character it
  // will print) into the cells and moves libvterm's cursor past it. Gives the
  // number of cells written and moves `at` past them, or -1 where libvterm must
  // print the text itself.
  int write_text_directly(char32_t first, std::string_view run, std::size_t& at);
  // The same from the run's first character on, libvterm passed by, where no
  // wrap and no single shift wait; -1 where libvterm must print that character.
  int start_text_directly(std::string_view run, std::size_t& at);
  // Writes the run from `at` on into the cells of the row from `column` on, up to
  // the cell before the last column, each character only where one printed
  // plainly follows it; moves libvterm's cursor past them. The number of cells.
  int write_cells_directly(std::string_view run, std::size_t& at, int column, int row);
  // The cell code of a character printed plainly, one cell wide, as libvterm
  // would print it here; -1 for any other.
  int direct_code(char32_t character) const;
  // Hands bytes to libvterm: sequences, and text stretch by stretch (see
  // feed_text); `flush` makes libvterm take in what it has been handed.
  void feed(std::string_view bytes);
  // Makes room for `bytes` more in what is gathered, writing it to libvterm first
  // where it would grow past a piece.
  void reserve_pending(std::size_t bytes);
  void feed_control_sequence(const Sequence& sequence);
  void feed_stretch(std::string_view text);
  void feed_text(std::string_view run);
  void flush();
  // Right after a reset: the cursor saved is the reset one. A restore without a
  // save (ESC 8, leaving the alternate screen) brings back the cursor at home
  // with the default pen, as in xterm, also after a reset (RIS); libvterm's own
  // saved pen starts zeroed, which would be black on black, and outlives its
  // reset.
  void save_default_cursor();
  // A cursor saved, as the emulator noted it.
  struct SavedCursor {
    bool valid = false;
    int row = 0, column = 0;
    GraphicRendition pen;
    bool origin = false;
    CharacterSets::Invoked sets;
    // A wrap was pending at the right edge (see at_right_edge_), as xterm saves
    // it with the cursor.
    bool wrap_pending = false;
  };
  SavedCursor current_cursor();
  // DECSC and DECRC (and their SCO forms) on the screen shown.
  void save_cursor();
  void restore_cursor();
  void save_or_restore_cursor(bool save);
  // Notes the cursor libvterm has just saved as the shown screen's.
  void note_save();
  void put_back(const SavedCursor& saved);
  // What a restore brings back besides the position: origin mode and the pen.
  void restore_modes(const SavedCursor& saved);
  // After a restore in origin mode: xterm keeps the cursor above the bottom margin.
  void keep_above_bottom_margin(const SavedCursor& saved);
  // After a restore has placed the cursor: the wrap pending at the right edge is
  // the one saved, made here before the next text where libvterm no longer waits
  // to make it.
  void restore_wrap(const SavedCursor& saved);
  // A wrap xterm holds pending at the cursor where libvterm holds none (after a
  // restore, a back tab): the emulator makes it before the next text, if
  // autowrap is on by then.
  void hold_wrap_pending();
  // LF, VT, FF, IND or RI, handed to libvterm.
  void feed_line_move(std::string_view bytes);
  // After a move of the cursor (CUP, CHA, CUF, VPA and their kin) was handed to
  // libvterm: a move that leaves the cursor where it stood ends a wrap pending
  // there too, which libvterm reports to no callback.
  void end_wrap_after_move();
  // ICH (`insert`) or DCH of `count` characters at the cursor, done here.
  void shift_characters(bool insert, int count);
  void end_pending_wrap();
  // Whether libvterm's cursor stands on the first half of a wide character written
  // into the last two columns, with the wrap it left pending: xterm's stands on
  // the last column then.
  bool on_wide_edge_glyph();
  // The same where a wrap waits at the cursor once libvterm has taken in what it
  // was handed.
  void end_wrap_if_pending();
  // Before a character of `width` is written at the cell.
  void overwrite_wide_halves(int column, int row, int width);
  // Before an edit at the cursor (ICH, DCH, ECH, EL, ED) is handed to libvterm.
  void blank_split_wide_characters(const Sequence& sequence);
  // The cells of a row from `column` on, where the ring of rows keeps them.
  std::uint8_t* cells_at(int column, int row);
  // The display's cells in the order of their rows again, and the display told
  // of the scrolls made meanwhile: before anything outside the emulator sees the
  // display.
  void settle_rows();
  void set_cell(int column, int row, std::uint8_t code, std::uint8_t attribute);
  void fill(int start_row, int end_row, int start_column, int end_column, std::uint8_t attribute);
  void move_cells(int dest_row, int dest_column, int src_row, int src_column, int rows, int columns);
  void scroll_up_whole_screen(int count);
  void set_alternate_screen(bool on);
  // The pen becomes `pen`, after what libvterm was handed under the one before:
  // the attribute of text written now, and of cells erased now (no blink).
  void set_pen(const GraphicRendition& pen);

  VTerm* terminal_;
  VTermState* state_;
  int mouse_mode_ = 0;  // as libvterm last set it
  bool input_modes_changed_ = true;
  TextPath text_path_;
  bool utf8_;
  StreamTokenizer tokenizer_;
  CharacterSets character_sets_;
  bool insert_ = false;              // IRM
  bool left_right_margins_ = false;  // DECLRMM
  bool autowrap_ = true;             // DECAWM, as libvterm last took it in
  bool origin_ = false;  // DECOM; libvterm's stays off
  // A wrap is pending, as xterm holds it: a character libvterm printed last
  // landed in the last column and the cursor has not moved since (a tab, a
  // scroll, SGR or a mode keep it; a move to the cell it stands in, an erase, a
  // line feed end it), or a restore or a back tab kept one. xterm's next
  // character wraps if autowrap is on by then. libvterm wraps only if autowrap
  // was on when it printed (`edge_autowrap_`); where autowrap has been switched
  // on since, or the wrap was kept by the emulator, the wrap is made before the
  // next text (`wrap_before_text_`), unless the cursor moves or the wrap ends
  // first.
  bool at_right_edge_ = false;
  bool edge_autowrap_ = true;
  bool wrap_before_text_ = false;
  Display display_;
  // While output is taken in, a scroll of the whole screen moves no cells: the
  // rows are a ring, the screen's first row stored as row `first_row_`, and the
  // scrolls made are counted for the display.
  int first_row_ = 0;
  int rows_scrolled_ = 0;
  GraphicRendition pen_;
  std::uint8_t attribute_ = 0x07;
  std::uint8_t erase_attribute_ = 0x07;
  bool alternate_ = false;
  std::array<std::uint8_t, kCellBytes> primary_cells_{};  // while the alternate screen is shown
  // The cursor saved on the primary screen (0) and on the alternate one (1), and
  // the screen whose save libvterm's one saved cursor holds.
  std::array<SavedCursor, 2> saved_{};
  int slot_screen_ = 0;
  // The cells that hold the first half of a wide character.
  std::array<bool, kScreenColumns * kScreenRows> wide_{};
  std::array<bool, kScreenColumns * kScreenRows> primary_wide_{};
  // Whether any cell may hold the first half of a wide character: while none
  // does, a scroll has nothing of them to move.
  bool wide_on_screen_ = false;
  std::string answers_;
  std::string mark_;           // the body of the mark a write stopped after
  bool marked_ = false;
  std::string pending_;        // for libvterm, not yet written to it
  bool pending_text_ = false;  // whether it ends in text
  bool pending_holds_text_ = false;  // whether any text is in it
  bool changed_ = false;
  std::size_t cells_written_directly_ = 0;
  // The glyph libvterm last printed as text, which REP repeats (none while its
  // width is 0); DECALN fills the screen without changing it.
  std::uint32_t last_glyph_ = 0;
  int last_glyph_width_ = 0;
  bool aligning_ = false;
  // libvterm scrolled or erased cells while taking in a watched sequence.
  bool cells_changed_ = false;
  // Where libvterm has just shifted a row right by one cell, as insert mode does
  // before it prints a character; row -1 for nowhere.
  struct Cell {
    int row = -1, column = -1;
  };
  Cell insert_shift_;
  // Where the glyph libvterm printed last reached the right edge, which leaves a
  // wrap pending while the cursor stays there; row -1 for nowhere.
  Cell edge_glyph_;
  // Whether that glyph is a wide one, which leaves libvterm's cursor on its first
  // half and xterm's on the last column.
  bool edge_glyph_wide_ = false;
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
  // The last character the direct way wrote, which libvterm is owed: until
  // anything else reaches libvterm, libvterm has neither printed it nor moved
  // its cursor past it. Before anything else it prints it again, in the same
  // cell under the attribute it was written with, so that its cursor, its last
  // glyph and what it would join a combining character to are its own.
  struct OwedCharacter {
    bool owed = false;
    int row = 0, column = 0;
    std::uint8_t attribute = 0;
    std::array<char, 4> bytes{};
    std::size_t length = 0;
  };
  OwedCharacter owed_;
  void settle_owed_character();
  // The cursor (0-based) as libvterm has it or will have it once it is paid
  // what it is owed.
  Cell cursor();
};

}  // namespace korvel
