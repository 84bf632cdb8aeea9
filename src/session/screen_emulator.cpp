// The emulator's cells as the display's; see screen_emulator.h.
#include "session/screen_emulator.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vterm.h>

#include "text/cp437.h"

namespace korvel {
namespace {

ScreenEmulator* emulator_of(void* user) { return static_cast<ScreenEmulator*>(user); }

}  // namespace

struct ScreenEmulator::Callbacks {
  static int putglyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    const std::uint32_t character = info->chars[0];
    const std::uint8_t code = character < 0x80   ? static_cast<std::uint8_t>(character == 0 ? ' ' : character)
                                                 : unicode_to_cp437(static_cast<char32_t>(character));
    e.set_cell(pos.col, pos.row, code, e.attribute_);
    if (!e.aligning_) e.last_glyph_width_ = info->width;
    e.first_ = FirstCharacter{e.first_.glyphs + 1, character, pos.col, pos.row,
                              info->width == 1 && !info->dwl && !info->dhl && info->chars[1] == 0,
                              e.first_.moved_cells};
    // The second half of a wide character stays blank.
    if (info->width == 2) e.set_cell(pos.col + 1, pos.row, ' ', e.attribute_);
    return 1;
  }

  static int movecursor(VTermPos pos, VTermPos, int, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    DisplayState& state = e.display_.state();
    state.cursor_column = static_cast<std::uint8_t>(std::clamp(pos.col + 1, 1, kScreenColumns));
    state.cursor_row = static_cast<std::uint8_t>(std::clamp(pos.row + 1, 1, kScreenRows));
    e.changed_ = true;
    return 1;
  }

  static int scrollrect(VTermRect rect, int downward, int rightward, void* user) {
    emulator_of(user)->first_.moved_cells = true;
    emulator_of(user)->cells_changed_ = true;
    // A scroll of the whole screen goes through the display, so that the painter
    // scrolls the outer terminal instead of sending every cell again; any other is
    // done as a move and an erase.
    if (rect.start_row != 0 || rect.end_row != kScreenRows || rect.start_col != 0 ||
        rect.end_col != kScreenColumns || downward <= 0 || rightward != 0) {
      return 0;
    }
    emulator_of(user)->scroll_up_whole_screen(downward);
    return 1;
  }

  static int moverect(VTermRect dest, VTermRect src, void* user) {
    emulator_of(user)->first_.moved_cells = true;
    emulator_of(user)->move_cells(dest.start_row, dest.start_col, src.start_row, src.start_col,
                                  src.end_row - src.start_row, src.end_col - src.start_col);
    return 1;
  }

  static int erase(VTermRect rect, int, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    e.cells_changed_ = true;
    e.fill(rect.start_row, rect.end_row, rect.start_col, rect.end_col, e.erase_attribute_);
    return 1;
  }

  static int initpen(void* user) {
    ScreenEmulator& e = *emulator_of(user);
    e.pen_ = PenColours{};
    e.update_pen();
    return 1;
  }

  static int setpenattr(VTermAttr attribute, VTermValue* value, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    switch (attribute) {
      case VTERM_ATTR_BOLD:
        e.pen_.bold = value->boolean != 0;
        break;
      case VTERM_ATTR_BLINK:
        e.pen_.blink = value->boolean != 0;
        break;
      case VTERM_ATTR_REVERSE:
        e.pen_.reverse = value->boolean != 0;
        break;
      case VTERM_ATTR_FOREGROUND:
        e.pen_.foreground = colour(value->color, true);
        e.pen_.ansi_foreground = VTERM_COLOR_IS_INDEXED(&value->color) && value->color.indexed.idx < 8;
        break;
      case VTERM_ATTR_BACKGROUND:
        e.pen_.background = colour(value->color, false);
        break;
      default:
        return 1;
    }
    e.update_pen();
    return 1;
  }

  static int settermprop(VTermProp property, VTermValue* value, void* user) {
    ScreenEmulator& e = *emulator_of(user);
    if (property == VTERM_PROP_CURSORVISIBLE) {
      DisplayState& state = e.display_.state();
      state.cursor_start = static_cast<std::uint8_t>(value->boolean ? state.cursor_start & ~0x20
                                                                    : state.cursor_start | 0x20);
      e.changed_ = true;
    } else if (property == VTERM_PROP_ALTSCREEN) {
      e.set_alternate_screen(value->boolean != 0);
    } else if (property == VTERM_PROP_MOUSE) {
      e.mouse_mode_ = value->number;
    }
    return 1;
  }

  static int bell(void* user) {
    ScreenEmulator& e = *emulator_of(user);
    e.display_.ring_bell();
    e.changed_ = true;
    return 1;
  }

  static void output(const char* bytes, std::size_t length, void* user) {
    emulator_of(user)->answers_.append(bytes, length);
  }

  // A colour of the pen as a PC colour, by the colours' own rules (pc_colours.h).
  static std::uint8_t colour(VTermColor value, bool foreground) {
    SgrColour sgr;
    if (VTERM_COLOR_IS_DEFAULT_FG(&value) || VTERM_COLOR_IS_DEFAULT_BG(&value)) {
      sgr.kind = SgrColour::Kind::kDefault;
    } else if (VTERM_COLOR_IS_INDEXED(&value)) {
      sgr = SgrColour{SgrColour::Kind::kIndexed, value.indexed.idx, {}};
    } else {
      sgr = SgrColour{SgrColour::Kind::kRgb, 0, Rgb{value.rgb.red, value.rgb.green, value.rgb.blue}};
    }
    return pc_colour(sgr, foreground);
  }
};

namespace {

const VTermStateCallbacks kCallbacks = {
    ScreenEmulator::Callbacks::putglyph,   ScreenEmulator::Callbacks::movecursor,
    ScreenEmulator::Callbacks::scrollrect, ScreenEmulator::Callbacks::moverect,
    ScreenEmulator::Callbacks::erase,      ScreenEmulator::Callbacks::initpen,
    ScreenEmulator::Callbacks::setpenattr, ScreenEmulator::Callbacks::settermprop,
    ScreenEmulator::Callbacks::bell,       nullptr,
    nullptr,
};

}  // namespace

ScreenEmulator::ScreenEmulator(bool utf8, TextPath text_path)
    : terminal_(vterm_new(kScreenRows, kScreenColumns)), text_path_(text_path), mirror_(utf8) {
  vterm_set_utf8(terminal_, utf8 ? 1 : 0);
  vterm_output_set_callback(terminal_, Callbacks::output, this);
  state_ = vterm_obtain_state(terminal_);
  vterm_state_set_callbacks(state_, &kCallbacks, this);
  vterm_state_reset(state_, 1);
  save_default_cursor();
  display_ = Display();
  display_.forget_paint_events();
  changed_ = true;
}

ScreenEmulator::~ScreenEmulator() { vterm_free(terminal_); }

void ScreenEmulator::write(std::string_view bytes) {
  // libvterm keeps a buffer the size of its input on the stack: a large input (the
  // output held back during a call) goes in in pieces.
  constexpr std::size_t kPiece = 16 * 1024;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    write_piece(piece);
  }
}

// A run of printable ASCII where the mirror says libvterm would simply print it:
// libvterm prints its first character (which settles a pending wrap and a single
// shift), as much of the rest as fits on the row goes straight into the cells, and
// libvterm prints the next character, so that it wraps and scrolls itself and what
// it remembers of the last character printed (for REP and combining characters)
// stays its own. At the right edge this goes on on the next row.
void ScreenEmulator::write_piece(std::string_view piece) {
  const auto printable = [](char byte) { return byte >= 0x20 && byte <= 0x7e; };
  std::size_t fed = 0;  // the bytes before this have gone to libvterm
  std::size_t at = 0;
  while (at < piece.size()) {
    if (!mirror_.in_ground() || !printable(piece[at])) {
      mirror_.follow(static_cast<unsigned char>(piece[at]));
      if (mirror_.ended() != ParserMirror::Sequence::kNone) fed = watch_sequence_end(piece, fed, at);
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < piece.size() && printable(piece[end])) ++end;
    // Text running on into a byte of 0x80 or more stays whole: how libvterm decodes
    // a character cut short after it depends on the text before it in the write.
    const bool runs_into_multibyte = end < piece.size() && static_cast<unsigned char>(piece[end]) >= 0x80;
    if (text_path_ == TextPath::kDirect && mirror_.plain_text() && !runs_into_multibyte) {
      // `at` is the next character for libvterm; a run needs one for the cells
      // between it and the last.
      int edges = 0;
      while (end - at >= 3 && edges < 3) {
        feed(piece.substr(fed, at - fed));
        first_ = FirstCharacter{};
        feed(piece.substr(at, 1));
        fed = at + 1;
        const int written = write_text_directly(piece[at], piece.substr(at + 1, end - at - 2));
        if (written < 0) break;
        edges = written == 0 ? edges + 1 : 0;
        fed = at = at + 1 + static_cast<std::size_t>(written);
      }
    }
    mirror_.follow_text();
    at = end;
  }
  feed(piece.substr(fed));
}

std::size_t ScreenEmulator::watch_sequence_end(std::string_view piece, std::size_t fed, std::size_t at) {
  feed(piece.substr(fed, at - fed));
  const ParserMirror::Sequence ended = mirror_.ended();
  if (ended == ParserMirror::Sequence::kRepeat && last_glyph_width_ == 0) {
    feed("\x18");
  } else if (ended == ParserMirror::Sequence::kAlternateScreen && alternate_) {
    // On the alternate screen already, xterm only clears it, without saving
    // the cursor again.
    feed_followed("\x18\x1b[2J");
  } else if (ended == ParserMirror::Sequence::kSaveCursor || ended == ParserMirror::Sequence::kRestoreCursor) {
    // libvterm knows neither: in their place (the sequence begun dropped by a
    // CAN), the DEC save and restore that xterm takes them for.
    feed_followed(ended == ParserMirror::Sequence::kSaveCursor ? "\x18\x1b" "7" : "\x18\x1b" "8");
  } else {
    aligning_ = ended == ParserMirror::Sequence::kAlignment;
    cells_changed_ = false;
    feed(piece.substr(at, 1));
    aligning_ = false;
    if (ended == ParserMirror::Sequence::kReset) {
      // The reset has cleared the screen and left the alternate one, which
      // libvterm does not report.
      alternate_ = false;
      save_default_cursor();
    }
    // IL and DL that did their work leave the cursor at the left margin, as on
    // DEC's terminals and xterm.
    if ((ended == ParserMirror::Sequence::kInsertLines || ended == ParserMirror::Sequence::kDeleteLines) &&
        cells_changed_) {
      feed_followed("\r");
    }
    if ((ended == ParserMirror::Sequence::kInsertCharacters || ended == ParserMirror::Sequence::kDeleteCharacters) &&
        !cells_changed_ && !mirror_.left_right_margins()) {
      shift_characters(ended == ParserMirror::Sequence::kInsertCharacters, std::max(mirror_.first_argument(), 1));
    }
  }
  return at + 1;
}

int ScreenEmulator::write_text_directly(char first, std::string_view text) {
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if (cursor.row < 0 || cursor.row >= kScreenRows || cursor.col < 0 || cursor.col >= kScreenColumns) return -1;
  if (first_.glyphs != 1 || !first_.plain || first_.moved_cells ||
      first_.character != static_cast<std::uint32_t>(first) || first_.row != cursor.row ||
      (first_.column != cursor.col - 1 && first_.column != cursor.col)) {
    return -1;
  }
  const VTermLineInfo* line = vterm_state_get_lineinfo(state_, cursor.row);
  if (line->doublewidth || line->doubleheight) return -1;
  // The next character libvterm prints must land on the row too, so that only
  // libvterm wraps.
  const int count = std::min(static_cast<int>(text.size()), kScreenColumns - 1 - cursor.col);
  if (count == 0) return 0;
  std::uint8_t* cell = display_.state().video_cells.data() +
                       static_cast<std::size_t>((cursor.row * kScreenColumns + cursor.col) * 2);
  for (int i = 0; i < count; ++i) {
    *cell++ = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    *cell++ = attribute_;
  }
  changed_ = true;
  cells_written_directly_ += static_cast<std::size_t>(count);
  char forward[16] = "\x1b[";
  char* end = std::to_chars(forward + 2, forward + sizeof forward - 1, count).ptr;
  *end = 'C';
  feed(std::string_view(forward, static_cast<std::size_t>(end + 1 - forward)));
  return count;
}

// A restore without a save (ESC 8, leaving the alternate screen) brings back the
// cursor at home with the default pen, as in xterm, also after a reset (RIS);
// libvterm's own saved pen starts zeroed, which would be black on black, and
// outlives its reset.
// libvterm inserts and deletes characters only where the cursor is inside the
// scrolling region; xterm does on any row (only left and right margins bound
// them), which the emulator does itself where libvterm did nothing.
void ScreenEmulator::shift_characters(bool insert, int count) {
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if (cursor.row < 0 || cursor.row >= kScreenRows || cursor.col < 0 || cursor.col >= kScreenColumns) return;
  const int shifted = std::min(count, kScreenColumns - cursor.col);
  const int kept = kScreenColumns - cursor.col - shifted;
  if (insert) {
    move_cells(cursor.row, cursor.col + shifted, cursor.row, cursor.col, 1, kept);
    fill(cursor.row, cursor.row + 1, cursor.col, cursor.col + shifted, erase_attribute_);
  } else {
    move_cells(cursor.row, cursor.col, cursor.row, cursor.col + shifted, 1, kept);
    fill(cursor.row, cursor.row + 1, kScreenColumns - shifted, kScreenColumns, erase_attribute_);
  }
}

void ScreenEmulator::save_default_cursor() { feed_followed("\x1b" "7"); }

void ScreenEmulator::feed_followed(std::string_view bytes) {
  for (const char byte : bytes) mirror_.follow(static_cast<unsigned char>(byte));
  feed(bytes);
}

void ScreenEmulator::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(terminal_, bytes.data(), bytes.size());
}

void ScreenEmulator::take_display(const DisplayState& state) {
  display_.state() = state;
  changed_ = true;
  const std::string cursor = "\x1b[" + std::to_string(state.cursor_row) + ";" +
                             std::to_string(state.cursor_column) + "H" +
                             (state.cursor_visible() ? "\x1b[?25h" : "\x1b[?25l");
  write_piece(cursor);  // through the mirror, which must see every byte libvterm reads
}

void ScreenEmulator::set_cell(int column, int row, std::uint8_t code, std::uint8_t attribute) {
  if (column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return;
  const std::size_t at = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
  display_.state().video_cells[at] = code;
  display_.state().video_cells[at + 1] = attribute;
  changed_ = true;
}

void ScreenEmulator::fill(int start_row, int end_row, int start_column, int end_column, std::uint8_t attribute) {
  for (int row = std::max(start_row, 0); row < std::min(end_row, kScreenRows); ++row) {
    for (int column = std::max(start_column, 0); column < std::min(end_column, kScreenColumns); ++column) {
      set_cell(column, row, ' ', attribute);
    }
  }
}

void ScreenEmulator::move_cells(int dest_row, int dest_column, int src_row, int src_column, int rows,
                                int columns) {
  if (rows <= 0 || columns <= 0) return;
  auto& cells = display_.state().video_cells;
  const auto row_at = [&cells](int row, int column) {
    return cells.data() + static_cast<std::size_t>((row * kScreenColumns + column) * 2);
  };
  // Rows are copied in the order that never reads a row already overwritten.
  const bool upward = dest_row <= src_row;
  for (int i = 0; i < rows; ++i) {
    const int k = upward ? i : rows - 1 - i;
    std::memmove(row_at(dest_row + k, dest_column), row_at(src_row + k, src_column),
                 static_cast<std::size_t>(columns) * 2);
  }
  changed_ = true;
}

void ScreenEmulator::scroll_up_whole_screen(int count) {
  for (int i = 0; i < std::min(count, kScreenRows); ++i) display_.scroll_up(erase_attribute_);
  changed_ = true;
}

// The alternate screen (full-screen programs) starts blank; leaving it brings the
// screen from before back.
void ScreenEmulator::set_alternate_screen(bool on) {
  if (on == alternate_) return;
  alternate_ = on;
  auto& cells = display_.state().video_cells;
  if (on) {
    primary_cells_ = cells;
    fill(0, kScreenRows, 0, kScreenColumns, 0x07);
  } else {
    cells = primary_cells_;
  }
  display_.mark_all_written();
  changed_ = true;
}

void ScreenEmulator::update_pen() {
  attribute_ = pen_attribute(pen_);
  erase_attribute_ = erase_attribute(pen_);
}

}  // namespace korvel
