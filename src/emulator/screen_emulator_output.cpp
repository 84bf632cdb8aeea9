// The emulator's output side: how the tokens of what the programs inside write
// reach libvterm, and how runs of plain text bypass it, straight into the cells;
// see screen_emulator.h.
#include <vterm.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "emulator/screen_emulator.h"
#include "text/cp437.h"

namespace korvel {
namespace {

// libvterm keeps a buffer the size of each input on the stack: large inputs go
// in pieces of at most this.
constexpr std::size_t kPiece = 16 * 1024;
// A control sequence in its plain form is never longer: 16 parameters of at most
// five digits.
constexpr std::size_t kLongestControlSequence = 128;

// The cell codes of U+2500-U+25FF (box drawing, blocks, shades and shapes, three
// bytes each in UTF-8: E2 94-97 and one more), 0 for those with no CP437 form:
// box drawing is looked up without decoding.
const std::array<std::uint8_t, 256>& box_drawing_codes() {
  static const std::array<std::uint8_t, 256> codes = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::uint8_t code = unicode_to_cp437(static_cast<char32_t>(0x2500 + i));
      table[i] = code == '?' ? 0 : code;
    }
    return table;
  }();
  return codes;
}

constexpr std::string_view kInvalidStatusRequest = "\x1bP0$r\x1b\\";

// The status requests (DECRQSS) libvterm answers soundly.
bool known_status_request(std::string_view request) {
  return request == "m" || request == "r" || request == "s" || request == " q" || request == "\"q";
}

void append_number(std::string& out, int number) {
  char digits[8];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

bool ScreenEmulator::write_to_mark(std::string_view& bytes, std::string& mark) {
  std::size_t at = 0;
  marked_ = false;
  while (at < bytes.size() && !marked_) at += tokenizer_.feed(bytes.substr(at, kPiece), *this);
  flush();
  settle_rows();
  bytes.remove_prefix(at);
  if (!marked_) return false;
  mark.swap(mark_);
  return true;
}

void ScreenEmulator::write(std::string_view bytes) {
  std::string mark;
  while (!bytes.empty()) write_to_mark(bytes, mark);
}

void ScreenEmulator::take_display(const DisplayState& state) {
  flush();  // into the cells of before
  settle_rows();
  display_.state() = state;
  wide_.fill(false);
  at_right_edge_ = wrap_before_text_ = false;
  wide_on_screen_ = false;
  changed_ = true;
  const std::string cursor = "\x1b[" + std::to_string(state.cursor_row) + ";" +
                             std::to_string(state.cursor_column) + "H" +
                             (state.cursor_visible() ? "\x1b[?25h" : "\x1b[?25l");
  feed(cursor);
  flush();
}

// What goes to libvterm is gathered and written at once where the emulator needs
// libvterm's state, or a text stretch would run on from the one before.
void ScreenEmulator::feed(std::string_view bytes) {
  // Nothing changes nothing: the text gathered before still ends what is gathered.
  if (bytes.empty()) return;
  settle_owed_character();
  if (pending_.size() + bytes.size() > kPiece) flush();
  pending_.append(bytes);
  pending_text_ = false;
}

void ScreenEmulator::reserve_pending(std::size_t bytes) {
  settle_owed_character();
  if (pending_.size() + bytes > kPiece) flush();
}

void ScreenEmulator::feed_control_sequence(const Sequence& sequence) {
  if (!sequence.plain_form.empty()) {
    feed(sequence.plain_form);
    return;
  }
  reserve_pending(kLongestControlSequence);
  sequence.append_control_sequence(pending_);
  pending_text_ = false;
}

void ScreenEmulator::feed_stretch(std::string_view text) {
  settle_owed_character();
  if (pending_text_ || pending_.size() + text.size() > kPiece) flush();
  pending_.append(text);
  pending_text_ = pending_holds_text_ = true;
}

void ScreenEmulator::flush() {
  settle_owed_character();
  if (!pending_.empty()) vterm_input_write(terminal_, pending_.data(), pending_.size());
  pending_.clear();
  pending_text_ = pending_holds_text_ = false;
}

void ScreenEmulator::control(unsigned char code) {
  character_sets_.follow_control(code);
  const char byte = static_cast<char>(code);
  const std::string_view bytes(&byte, 1);
  if (code >= '\n' && code <= '\f') {
    feed_line_move(bytes);
    return;
  }
  // A tab from the last column goes nowhere and keeps the wrap pending.
  if (code == '\t' && on_wide_edge_glyph()) return;
  feed(bytes);
}

// libvterm keeps its wrap pending where LF, VT, FF, IND or RI scroll and the
// cursor stays; xterm ends it there (the next character goes over the last
// column of the row scrolled in).
void ScreenEmulator::feed_line_move(std::string_view bytes) {
  wrap_before_text_ = false;
  const bool may_wait = at_right_edge_ || pending_holds_text_;
  feed(bytes);
  if (may_wait) end_wrap_if_pending();
}

// DECALN: libvterm fills the screen with E, which REP does not repeat.
void ScreenEmulator::align_screen(const Sequence&) {
  flush();
  aligning_ = true;
  feed("\x1b#8");
  flush();
  aligning_ = false;
}

void ScreenEmulator::reset_terminal(const Sequence&) {
  // libvterm clears the screen under the pen reset.
  set_pen(GraphicRendition{});
  feed("\x1b" "c");
  flush();
  character_sets_.reset();
  insert_ = left_right_margins_ = at_right_edge_ = wrap_before_text_ = origin_ = false;
  autowrap_ = true;
  input_modes_changed_ = true;
  last_glyph_width_ = 0;
  // The reset has cleared the screen and left the alternate one, which
  // libvterm does not report.
  save_default_cursor();
}

void ScreenEmulator::finish_soft_reset() {
  flush();
  feed("\x1b[4l");
  insert_ = false;
  if (!autowrap_) {
    feed("\x1b[?7h");
    switch_autowrap(true);
  }
  const Margins m = margins();
  if (m.top != 0 || m.bottom != kScreenRows - 1) {
    const bool pending = at_right_edge_;
    VTermPos cursor;
    vterm_state_get_cursorpos(state_, &cursor);
    SavedCursor standing;  // DECSTBM homes the cursor; DECSTR leaves it
    standing.row = cursor.row;
    standing.column = cursor.col;
    feed("\x1b[r");
    put_back(standing);
    if (pending) hold_wrap_pending();
  }
  feed(character_sets_.restore(CharacterSets::Invoked{}));
  saved_[alternate_ ? 1 : 0] = SavedCursor{};
}

// Modes set or reset (SM, RM, DECSET, DECRST). Entering the alternate screen
// saves the primary one's cursor; leaving it restores that, which libvterm's
// saved cursor may no longer hold.
void ScreenEmulator::set_modes(const Sequence& sequence) {
  const bool dec = sequence.leader == '?';
  const bool set = sequence.final == 'h';
  bool switch_screens = false;
  bool origin_named = false;
  for (int i = 0; dec && i < sequence.parameter_count; ++i) {
    switch_screens = switch_screens || sequence.value(i, 0) == 1049;
    origin_named = origin_named || sequence.value(i, 0) == 6;
  }
  if (switch_screens) flush();  // for the screen shown now
  if (switch_screens && set && alternate_ && sequence.parameter_count == 1) {
    // On the alternate screen already, xterm saves the cursor as that screen's
    // and clears it.
    save_cursor();
    feed("\x1b[2J");
    end_wrap_if_pending();
    return;
  }
  if (switch_screens && set && !alternate_) note_save();
  // Leaving restores the cursor as DECRC does, also where the alternate screen is
  // not shown.
  if (switch_screens && !set) restore_modes(saved_[0]);
  if (sequence.parameter_count > 1 || origin_named) {
    set_modes_one_by_one(sequence);
  } else if (dec && sequence.value(0, 0) == 1048) {
    save_or_restore_cursor(set);
  } else {
    feed_control_sequence(sequence);
  }
  // libvterm restores its one save on every reset of 1049, also on the primary
  // screen, where it may hold the alternate screen's.
  if (switch_screens && !set && slot_screen_ != 0) put_back(saved_[0]);
  if (switch_screens && !set) keep_above_bottom_margin(saved_[0]);
  follow_modes(sequence);
  // The alternate screen starts with no wrap pending; leaving it brings back the
  // one saved.
  if (switch_screens && set) end_wrap_if_pending();
  if (switch_screens && !set) restore_wrap(saved_[0]);
}

// ICH, DCH, IL, DL and the erases: whether IL, DL, ICH and DCH did their work is
// what libvterm reports of them; after them and the erases the cursor is looked
// at.
void ScreenEmulator::edit(const Sequence& sequence) {
  flush();
  if (wide_on_screen_) blank_split_wide_characters(sequence);
  cells_changed_ = false;
  feed_control_sequence(sequence);
  flush();
  const char final = sequence.final;
  // IL and DL that did their work leave the cursor at the left margin, as on
  // DEC's terminals and xterm.
  if ((final == 'L' || final == 'M') && cells_changed_) feed("\r");
  const bool characters = final == '@' || final == 'P';
  if (characters) insert_shift_ = Cell{};  // a shift of its own, not for a character
  if (characters && !cells_changed_ && !left_right_margins_) {
    shift_characters(final == '@', std::max(sequence.value(0, 1), 1));
  }
  if (characters || final == 'J' || final == 'K' || final == 'X') end_pending_wrap();
}

// Mode 1048 saves and restores the cursor as DECSC and DECRC do, the pen with it,
// which libvterm no longer holds.
void ScreenEmulator::save_or_restore_cursor(bool save) {
  if (save) {
    save_cursor();
  } else {
    restore_cursor();
  }
}

// libvterm 0.1.4 sets or resets only the first mode a sequence names: each goes to
// it in a sequence of its own, in their order; origin mode stays the emulator's.
void ScreenEmulator::set_modes_one_by_one(const Sequence& sequence) {
  std::string bytes;
  for (int i = 0; i < sequence.parameter_count; ++i) {
    const int mode = sequence.value(i, Sequence::kMissing);
    if (mode == Sequence::kMissing || (sequence.leader == '?' && mode == 6)) continue;
    if (sequence.leader == '?' && mode == 1048) {
      save_or_restore_cursor(sequence.final == 'h');
      continue;
    }
    bytes.assign("\x1b[");
    if (sequence.leader != 0) bytes.push_back(sequence.leader);
    append_number(bytes, mode);
    bytes.push_back(sequence.final);
    feed(bytes);
  }
}

// The modes that decide how text is printed, and the cursor saved and restored
// with the alternate screen, which libvterm has just taken in.
void ScreenEmulator::follow_modes(const Sequence& sequence) {
  const bool on = sequence.final == 'h';
  if (sequence.leader == '?') input_modes_changed_ = true;
  for (int i = 0; i < sequence.parameter_count; ++i) {
    const int mode = sequence.value(i, 0);
    if (sequence.leader == 0 && mode == 4) insert_ = on;
    if (sequence.leader != '?') continue;
    if (mode == 69) {
      left_right_margins_ = on;
      wrap_before_text_ = false;
    }
    if (mode == 7) switch_autowrap(on);
    if (mode == 6) {
      origin_ = on;
      go_home();
    }
    // The sets saved with the cursor: the primary screen's for the alternate
    // screen, the shown one's for 1048.
    SavedCursor& saved = saved_[mode == 1049 || !alternate_ ? 0 : 1];
    if (mode == 1048 || mode == 1049) {
      if (on) {
        saved.sets = character_sets_.invoked();
      } else {
        feed(character_sets_.restore(saved.sets));
      }
    }
  }
}

void ScreenEmulator::set_graphic_rendition(const Sequence& sequence) {
  GraphicRendition pen = pen_;
  pen.apply(sequence);
  set_pen(pen);
}

void ScreenEmulator::string(StringKind kind, const Sequence& header, std::string_view data, bool cut) {
  // Of the strings, libvterm acts only on status requests (DCS $ q), and those it
  // does not know it answers with undefined behaviour: the session answers them
  // as xterm answers an invalid request. Every other string is dropped here.
  if (kind != StringKind::kDeviceControl || header.intermediate_text() != "$" || header.final != 'q' ||
      header.leader != 0 || header.parameter_count != 0) {
    return;
  }
  if (cut || !known_status_request(data)) {
    flush();  // libvterm's answers so far come first
    answers_.append(kInvalidStatusRequest);
    return;
  }
  if (data == "m") {  // the pen, which is the emulator's
    flush();
    answers_ += "\x1bP1$r" + pen_.report() + "m\x1b\\";
    return;
  }
  // In one write: libvterm loses a request handed over in pieces.
  feed("\x1bP$q" + std::string(data) + "\x1b\\");
}

// Repeats the glyph libvterm reported last, as text: nothing without one, or for
// one of no width (a combining character alone), which libvterm's own REP would
// repeat for ever. In single bytes only ASCII can be given back as it came.
void ScreenEmulator::repeat(int count) {
  flush();
  if (last_glyph_width_ <= 0 || last_glyph_ == 0) return;
  // Once the characters have filled the screen twice over (every line on it
  // then a plain one of them), each further row of them only scrolls one more
  // alike: the rows past that are left out. Not so for insertion or margins.
  constexpr int kFilling = 2 * kScreenRows * kScreenColumns + 2 * kScreenColumns;
  if (count > kFilling && !insert_ && !left_right_margins_) count = kFilling + (count - kFilling) % kScreenColumns;
  std::string one;
  if (utf8_) {
    append_utf8(one, static_cast<char32_t>(last_glyph_));
  } else if (last_glyph_ < 0x80) {
    one.push_back(static_cast<char>(last_glyph_));
  } else {
    return;
  }
  std::string run;
  for (int i = 0; i < count; ++i) {
    run += one;
    if (run.size() >= kPiece || i == count - 1) {
      text(run);
      run.clear();
    }
  }
}

// A run of characters: as much of it as fits on the cursor's row before the
// last column goes straight into the cells; libvterm prints the character in
// the last column, so that it wraps and scrolls itself, and it is owed the last
// character written directly (see OwedCharacter), so that what it remembers of
// the last character printed (for combining characters) stays its own. The
// direct way starts at the run's first character where nothing waits that
// printing it would settle (a wrap pending at the right edge, a single shift);
// else libvterm prints that character first. At the right edge this goes on on
// the next row.
void ScreenEmulator::text(std::string_view run) {
  if (wrap_before_text_) {
    flush();  // a move handed over since ends the wrap
    if (wrap_before_text_ && at_right_edge_) feed("\r\x1b" "D");
    wrap_before_text_ = false;
  }
  if (text_path_ != TextPath::kDirect || !utf8_ || insert_ || left_right_margins_) {
    feed_text(run);
    return;
  }
  std::size_t at = 0;
  int edges = 0;
  while (at < run.size() && edges < 3) {
    std::size_t next = at;
    char32_t first = static_cast<unsigned char>(run[at]);
    if (first < 0x80) {
      ++next;
    } else {
      decode_utf8(run, next, first);
    }
    if (!pending_.empty()) flush();
    if (start_text_directly(run, at) > 0) {
      edges = 0;
      continue;
    }
    // The characters after it that are not printed plainly go with it: libvterm
    // joins a combining character to the one before it only within one write.
    std::size_t end = next;
    while (end < run.size()) {
      std::size_t after = end;
      char32_t character;
      decode_utf8(run, after, character);
      if (direct_code(character) >= 0) break;
      end = after;
    }
    settle_owed_character();
    first_ = FirstCharacter{};
    feed_text(run.substr(at, end - at));
    flush();
    at = end;
    if (end != next) {
      ++edges;
      continue;
    }
    const int written = write_text_directly(first, run, at);
    if (written < 0) break;
    edges = written == 0 ? edges + 1 : 0;
  }
  feed_text(run.substr(at));
}

int ScreenEmulator::start_text_directly(std::string_view run, std::size_t& at) {
  const Cell at_cursor = cursor();
  // A wrap may be pending only where the last glyph printed reached the edge.
  if (at_cursor.row < 0 || at_cursor.row >= kScreenRows || at_cursor.column < 0 ||
      at_cursor.column >= kScreenColumns - 1) {
    return -1;
  }
  if (at_cursor.row == edge_glyph_.row && at_cursor.column == edge_glyph_.column) return -1;
  if (!character_sets_.nothing_pending()) return -1;
  const VTermLineInfo* line = vterm_state_get_lineinfo(state_, at_cursor.row);
  if (line->doublewidth || line->doubleheight) return -1;
  return write_cells_directly(run, at, at_cursor.column, at_cursor.row);
}

ScreenEmulator::Cell ScreenEmulator::cursor() {
  if (owed_.owed) return Cell{owed_.row, owed_.column + 1};
  VTermPos position;
  vterm_state_get_cursorpos(state_, &position);
  return Cell{position.row, position.col};
}

void ScreenEmulator::settle_owed_character() {
  if (!owed_.owed) return;
  owed_.owed = false;
  char bytes[16] = {'\x1b', '['};
  char* end = std::to_chars(bytes + 2, bytes + 6, owed_.row + 1).ptr;
  *end++ = ';';
  end = std::to_chars(end, end + 3, owed_.column + 1).ptr;
  *end++ = 'H';
  end = std::copy_n(owed_.bytes.data(), owed_.length, end);
  const std::uint8_t attribute = attribute_;
  attribute_ = owed_.attribute;
  vterm_input_write(terminal_, bytes, static_cast<std::size_t>(end - bytes));
  attribute_ = attribute;
}

int ScreenEmulator::write_text_directly(char32_t first, std::string_view run, std::size_t& at) {
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if (cursor.row < 0 || cursor.row >= kScreenRows || cursor.col < 0 || cursor.col >= kScreenColumns) return -1;
  if (first_.glyphs != 1 || !first_.plain || first_.moved_cells || first_.character != first ||
      first_.row != cursor.row || (first_.column != cursor.col - 1 && first_.column != cursor.col)) {
    return -1;
  }
  const VTermLineInfo* line = vterm_state_get_lineinfo(state_, cursor.row);
  if (line->doublewidth || line->doubleheight) return -1;
  return write_cells_directly(run, at, cursor.col, cursor.row);
}

int ScreenEmulator::write_cells_directly(std::string_view run, std::size_t& at, int column, int row) {
  // A character is written directly only where the one after it is printed
  // plainly too, or where it ends the run: libvterm prints a combining character
  // that follows with the one before it, and that one must be its own. Writing
  // stops before the last column, so that only libvterm wraps.
  const int room = kScreenColumns - 1 - column;
  std::uint8_t* cell = cells_at(column, row);
  // The cell code of the character at `i` (whole and well-formed, as the
  // tokenizer hands text on), or -1; `end` is where it ends. Printable ASCII, by
  // far the most, takes no decoding.
  const bool ascii_plain = character_sets_.ascii_in_gl();
  const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
  const auto code_at = [&](std::size_t i, std::size_t& end) -> int {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      end = i + 1;
      return ascii_plain ? lead : -1;
    }
    const std::size_t length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3f);
    end = i + length;
    const std::uint8_t code = unicode_to_cp437(c);
    return code == '?' ? -1 : code;
  };
  // The cell code of a character at `i` of U+2500-U+25FF, 0 for none; -1 for any
  // other character.
  const std::array<std::uint8_t, 256>& box_codes = box_drawing_codes();
  const auto lead_is_box = [&](std::size_t i) { return bytes[i] == 0xe2 && (bytes[i + 1] & 0xfc) == 0x94; };
  const auto box_code = [&](std::size_t i) -> int {
    if (!lead_is_box(i)) return -1;
    return box_codes[static_cast<std::size_t>(((bytes[i + 1] & 0x03) << 6) | (bytes[i + 2] & 0x3f))];
  };
  if (at >= run.size()) return 0;
  // Locals, not members or `at`: the cells' stores could alias those.
  const std::uint8_t attribute = attribute_;
  const std::size_t size = run.size();
  std::size_t i = at;  // the character to write next
  std::size_t next;
  int code = code_at(i, next);
  std::size_t last = i;  // where the last character written starts
  int written = 0;
  const auto put = [&](int cell_code) {
    *cell++ = static_cast<std::uint8_t>(cell_code);
    *cell++ = attribute;
    ++written;
  };
  while (written < room && code >= 0) {
    if (next == size) {
      put(code);
      last = i;
      i = next;
      break;
    }
    if (lead_is_box(i)) {
      int following = box_code(next);
      if (following > 0) {
        // This character and the box-drawing ones after it that another one
        // follows, looked up by their last two bytes.
        put(code);
        last = i;
        i = next;
        while (written < room && i + 3 < size) {
          const int after = box_code(i + 3);
          if (after <= 0) break;
          put(following);
          last = i;
          i += 3;
          following = after;
        }
        next = i + 3;
        code = following;
        continue;
      }
    }
    if (ascii_plain && bytes[next] < 0x80) {
      // This character and the ASCII ones after it that another ASCII one
      // follows: no decoding.
      put(code);
      last = i;
      i = next;
      const std::size_t stop = std::min(i + static_cast<std::size_t>(room - written), size - 1);
      std::size_t end = i;
      while (end < stop && bytes[end + 1] < 0x80) ++end;
      for (std::size_t k = i; k < end; ++k) {
        *cell++ = bytes[k];
        *cell++ = attribute;
      }
      written += static_cast<int>(end - i);
      last = end > i ? end - 1 : last;
      i = end;
      next = i + 1;
      code = bytes[i];
      continue;
    }
    std::size_t after;
    const int following_code = code_at(next, after);
    if (following_code < 0) break;
    put(code);
    last = i;
    i = next;
    next = after;
    code = following_code;
  }
  at = i;
  if (written == 0) return 0;
  if (wide_on_screen_) {
    // The first cell written may have held the second half of a wide character,
    // and the last one the first half of one.
    bool* wide = wide_.data() + row * kScreenColumns + column;
    if (column > 0 && wide[-1]) {
      set_cell(column - 1, row, ' ', erase_attribute_);
      wide[-1] = false;
    }
    if (wide[written - 1]) set_cell(column + written, row, ' ', erase_attribute_);
    std::fill(wide, wide + written, false);
  }
  changed_ = true;
  cells_written_directly_ += static_cast<std::size_t>(written);
  // The cursor moves past what was written; libvterm is told before it is next
  // handed anything.
  owed_.owed = true;
  owed_.row = row;
  owed_.column = column + written - 1;
  owed_.attribute = attribute_;
  owed_.length = at - last;
  std::copy_n(run.data() + last, owed_.length, owed_.bytes.data());
  DisplayState& state = display_.state();
  state.cursor_column = static_cast<std::uint8_t>(column + written + 1);
  state.cursor_row = static_cast<std::uint8_t>(row + 1);
  at_right_edge_ = false;
  insert_shift_ = Cell{};
  return written;
}

int ScreenEmulator::direct_code(char32_t character) const {
  if (character < 0x80) return character_sets_.ascii_in_gl() ? static_cast<int>(character) : -1;
  const std::uint8_t code = unicode_to_cp437(character);
  return code == '?' ? -1 : code;
}

// libvterm reads a run of text that starts beyond ASCII wholly as UTF-8, the
// ASCII in it too, past the set in GL, and one that starts in ASCII up to its
// first other character: each stretch of ASCII and of other characters goes in
// on its own, so that ASCII is always read through the set in GL, as xterm reads
// it, and libvterm reads the same text alike however it came.
void ScreenEmulator::feed_text(std::string_view run) {
  std::size_t start = 0;
  for (std::size_t at = 1; at <= run.size(); ++at) {
    const bool ascii = static_cast<unsigned char>(run[at - 1]) < 0x80;
    if (at < run.size() && (static_cast<unsigned char>(run[at]) < 0x80) == ascii) continue;
    const std::string_view stretch = run.substr(start, at - start);
    if (ascii && !character_sets_.ascii_in_gl() && stretch.find('_') != std::string_view::npos) {
      // In the DEC special graphics set `_` is a blank, as in xterm; libvterm
      // prints it as itself.
      std::string blanked(stretch);
      for (std::size_t k = 0; k < blanked.size(); ++k) {
        if (blanked[k] == '_' && character_sets_.dec_graphics(start == 0 && k == 0)) blanked[k] = ' ';
      }
      feed_stretch(blanked);
    } else {
      feed_stretch(stretch);
    }
    start = at;
  }
  character_sets_.printed();
}

}  // namespace korvel
