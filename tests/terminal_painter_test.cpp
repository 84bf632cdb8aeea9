// The painter read by a real terminal emulator: libvterm takes the bytes the
// painter sends for random displays and random sequences of changes, and every
// cell it then shows must be the display's, in every colour mode and character set
// and with every set of the terminal's erase and repeat.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "display/display.h"
#include "terminal/painter.h"
#include "text/cp437.h"

#include <vterm.h>

namespace korvel {
namespace {

// A libvterm terminal of a given size, with the cursor's visibility and the bells
// it was told.
class Emulator {
 public:
  Emulator(int columns, int rows) : columns_(columns), rows_(rows), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
      return 1;
    };
    callbacks_.bell = [](void* user) {
      ++static_cast<Emulator*>(user)->bells_;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int column, int row) const {  // 1-based
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  void cursor(int& column, int& row) const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    column = pos.col + 1;
    row = pos.row + 1;
  }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  int columns_, rows_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int bells_ = 0;
};

std::uint32_t expected_character(std::uint8_t code, const PaintStyle& style) {
  if (code == 0 || code == 255) return ' ';
  return style.utf8 ? static_cast<std::uint32_t>(cp437_to_unicode(code))
                    : static_cast<std::uint32_t>(static_cast<unsigned char>(cp437_to_ascii(code)));
}

bool colour_is(const VTermColor& colour, int pc, ColourMode mode) {
  if (mode == ColourMode::kTrueColour) {
    const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(pc)];
    return VTERM_COLOR_IS_RGB(&colour) && colour.rgb.red == rgb.red && colour.rgb.green == rgb.green &&
           colour.rgb.blue == rgb.blue;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == (ansi_colour(pc & 7) | (pc & 8));
}

// Every cell of the part of the screen that fits shows the display; the cells
// outside it still hold `outside` (0: not checked).
void expect_emulator_shows(const Emulator& emulator, const Display& display, const PaintStyle& style,
                           const std::string& context) {
  const int columns = std::min(emulator.columns(), kScreenColumns);
  const int rows = std::min(emulator.rows(), kScreenRows);
  int failures = 0;
  for (int row = 1; row <= rows && failures < 5; ++row) {
    for (int column = 1; column <= columns && failures < 5; ++column) {
      const VTermScreenCell c = emulator.cell(column, row);
      const std::uint8_t code = display.char_at(column, row);
      const std::uint8_t attribute = display.attribute_at(column, row);
      const std::uint32_t shown = c.chars[0] == 0 ? ' ' : c.chars[0];
      bool colours;
      if (style.colour == ColourMode::kNone) {
        colours = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg) &&
                  (c.attrs.reverse != 0) == ((attribute & 0x70) != 0);
      } else {
        colours = colour_is(c.fg, attribute & 0x0F, style.colour) && colour_is(c.bg, (attribute >> 4) & 7, style.colour) &&
                  c.attrs.reverse == 0;
      }
      if (shown != expected_character(code, style) || !colours || (c.attrs.blink != 0) != ((attribute & 0x80) != 0) ||
          c.width != 1) {
        ADD_FAILURE() << context << ": cell " << column << "," << row << " shows U+" << std::hex << shown
                      << " for code " << std::dec << int(code) << " in attribute " << int(attribute);
        ++failures;
      }
    }
  }
  // A cursor beyond the part that fits is at the start of the nearest row there.
  const DisplayState& state = display.state();
  const bool fits = state.cursor_column <= columns && state.cursor_row <= rows;
  int column, row;
  emulator.cursor(column, row);
  EXPECT_EQ(column, fits ? state.cursor_column : 1) << context;
  EXPECT_EQ(row, std::min<int>(state.cursor_row, rows)) << context;
  EXPECT_EQ(emulator.cursor_visible(), display.state().cursor_visible()) << context;
}

// One random change of the kinds a call makes: text written under the console
// rules (wrapping, scrolling, bells), a filled rectangle, a single cell, a clear,
// whole-screen scrolls, a cursor move, the cursor shown or hidden.
void random_change(Display& display, std::mt19937& random) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto attribute = static_cast<std::uint8_t>(pick(0, 255));
  switch (pick(0, 7)) {
    case 0: {
      display.go_to(pick(1, 80), pick(1, 25));
      for (int n = pick(1, 120); n > 0; --n) display.console_write_char(static_cast<std::uint8_t>(pick(0, 255)), attribute);
      break;
    }
    case 1: {
      const int left = pick(1, 80), top = pick(1, 25);
      const int right = pick(left, 80), bottom = pick(top, 25);
      const auto code = static_cast<std::uint8_t>(pick(0, 255));
      for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
          display.go_to(column, row);
          display.store_char(code, attribute);
        }
      }
      break;
    }
    case 2:
      display.go_to(pick(1, 80), pick(1, 25));
      display.store_char(static_cast<std::uint8_t>(pick(0, 255)), attribute);
      break;
    case 3:
      if (pick(0, 3) == 0) display.clear(attribute);
      break;
    case 4:
      for (int n = pick(1, 30); n > 0; --n) display.scroll_up(attribute);
      break;
    case 5:
      display.go_to(pick(1, 80), pick(1, 25));
      break;
    case 6:
      display.state().cursor_start = pick(0, 1) ? 0x20 : 0x06;
      break;
    default:
      display.console_write_char(7, attribute);
      break;
  }
}

// The capability sets of the terminals korvel meets most: none at all, xterm's,
// the Linux console's (no repeat) and tmux's (no background colour erase).
constexpr TerminalCapabilities kNoCapabilities{};
constexpr TerminalCapabilities kXterm{true, true, true, true, true};
constexpr TerminalCapabilities kLinux{true, true, false, true, true};
constexpr TerminalCapabilities kTmux{false, false, false, true, true};

struct PainterCase {
  int columns, rows;
  ColourMode colour;
  bool utf8;
  TerminalCapabilities capabilities = kXterm;
};

// Random displays painted and then changed at random, `seeds` times, each paint
// read by libvterm and checked cell by cell.
void paint_random_changes(const PainterCase& p, unsigned seeds, const std::string& name) {
  const PaintStyle style{p.colour, p.utf8, p.capabilities};
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    std::mt19937 random(seed);
    Emulator emulator(p.columns, p.rows);
    Display display;
    for (std::size_t i = 0; i < kCellBytes; ++i) display.state().video_cells[i] = static_cast<std::uint8_t>(random());
    Painter painter(style);
    std::string bytes;
    painter.paint(display, p.columns, p.rows, bytes);
    emulator.feed(bytes);
    expect_emulator_shows(emulator, display, style, name + "seed " + std::to_string(seed) + " first paint");

    int bells = 0;
    for (int step = 0; step < 40; ++step) {
      for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) random_change(display, random);
      bells += std::min(display.bells_since_paint(), 16);
      bytes.clear();
      painter.paint(display, p.columns, p.rows, bytes);
      emulator.feed(bytes);
      expect_emulator_shows(emulator, display, style,
                            name + "seed " + std::to_string(seed) + " step " + std::to_string(step));
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(emulator.bells(), bells) << name;
  }
}

class PainterInEmulator : public ::testing::TestWithParam<PainterCase> {};

TEST_P(PainterInEmulator, RandomDisplaysAndChangesShowExactly) { paint_random_changes(GetParam(), 6, ""); }

// Each erase and the repeat may be there or not whatever the others do: every one
// of the 32 sets, in colour and without, on a screen-sized terminal and a shorter
// one, shows the display exactly.
TEST(PainterInEmulator, EveryCapabilitySetShowsExactly) {
  for (unsigned bits = 0; bits < 32; ++bits) {
    const TerminalCapabilities set{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                   (bits & 16) != 0};
    const std::string name = "bce " + std::to_string(set.bce) + " ech " + std::to_string(set.ech) + " rep " +
                             std::to_string(set.rep) + " el " + std::to_string(set.el) + " ed " +
                             std::to_string(set.ed) + ", ";
    paint_random_changes({80, 25, ColourMode::kAnsi16, true, set}, 2, name);
    paint_random_changes({80, 24, ColourMode::kNone, true, set}, 1, name + "no colour, 24 rows, ");
    if (::testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, PainterInEmulator,
    ::testing::Values(PainterCase{80, 25, ColourMode::kAnsi16, true}, PainterCase{80, 25, ColourMode::kTrueColour, true},
                      PainterCase{80, 25, ColourMode::kNone, true}, PainterCase{80, 25, ColourMode::kAnsi16, false},
                      PainterCase{132, 43, ColourMode::kAnsi16, true}, PainterCase{50, 12, ColourMode::kTrueColour, true},
                      PainterCase{80, 24, ColourMode::kAnsi16, true},
                      PainterCase{80, 25, ColourMode::kAnsi16, true, kNoCapabilities},
                      PainterCase{80, 25, ColourMode::kNone, true, kNoCapabilities},
                      PainterCase{80, 25, ColourMode::kAnsi16, true, kLinux},
                      PainterCase{132, 43, ColourMode::kTrueColour, true, kLinux},
                      PainterCase{80, 25, ColourMode::kAnsi16, true, kTmux},
                      PainterCase{80, 25, ColourMode::kNone, true, kTmux},
                      PainterCase{60, 20, ColourMode::kAnsi16, true, kTmux}));

// A call starts from the display as the last call left it: the terminal showed
// that. A display that is already shown sends nothing; a change sends little.
TEST(PainterCost, OnlyWhatChangedIsSent) {
  Emulator emulator(80, 25);
  Display display;
  const PaintStyle style{ColourMode::kAnsi16, true, kXterm};
  Painter painter(style);
  std::string bytes;
  painter.paint(display, 80, 25, bytes);
  emulator.feed(bytes);

  Painter next_call(style);
  next_call.assume_shown(display.state());
  bytes.clear();
  next_call.paint(display, 80, 25, bytes);
  EXPECT_EQ(bytes, "\x1b[H") << "without a cursor report the cursor is put in its place";
  next_call.assume_shown(display.state());
  next_call.assume_cursor(1, 1);
  bytes.clear();
  next_call.paint(display, 80, 25, bytes);
  EXPECT_EQ(bytes, "") << "nothing changed, nothing is sent";

  display.go_to(41, 19);
  display.console_write_char(0xDB, 0x1E);
  bytes.clear();
  next_call.paint(display, 80, 25, bytes);
  EXPECT_LT(bytes.size(), 40u);
  emulator.feed(bytes);
  expect_emulator_shows(emulator, display, style, "one cell");
}

// A full clear, a row of one colour and a run of one character, under each
// capability set: the terminal's own erase and repeat are used only where it has
// them and the cells come out the same (an erased cell neither blinks nor is
// reversed, and has the terminal's own background without bce), a clear erased
// costs a few bytes, and the terminal shows the display exactly.
TEST(PainterRuns, ClearsRowsAndRepeatsUnderEachCapabilitySet) {
  struct Change {
    const char* name;
    std::uint8_t attribute;
    bool blanks;
    bool to_row_end;
    bool whole_screen;
    void (*make)(Display&, std::uint8_t attribute);
  };
  const auto row_of = [](Display& d, std::uint8_t attribute) {
    d.go_to(1, 5);
    for (int n = 0; n < 80; ++n) d.store_char(' ', attribute);
  };
  const Change changes[] = {
      {"a clear in blue", 0x47, true, true, true, [](Display& d, std::uint8_t a) { d.clear(a); }},
      {"a clear in black", 0x07, true, true, true, [](Display& d, std::uint8_t a) { d.clear(a); }},
      {"a blue row", 0x17, true, true, false, row_of},
      {"a black row", 0x0E, true, true, false, row_of},
      {"blinking blanks", 0x97, true, true, false, row_of},
      {"a field inside a row", 0x30, true, false, false,
       [](Display& d, std::uint8_t a) {
         d.go_to(10, 12);
         for (int n = 0; n < 30; ++n) d.store_char(0, a);
         d.store_char('|', a);
       }},
      {"a run of one character", 0x1E, false, false, false,
       [](Display& d, std::uint8_t a) {
         d.go_to(11, 7);
         for (int n = 0; n < 60; ++n) d.store_char(0xC4, a);
       }},
  };
  struct Set {
    const char* name;
    TerminalCapabilities capabilities;
    ColourMode colour;
  };
  const Set sets[] = {
      {"xterm", kXterm, ColourMode::kAnsi16},
      {"xterm in 24-bit colour", kXterm, ColourMode::kTrueColour},
      {"linux", kLinux, ColourMode::kAnsi16},
      {"tmux", kTmux, ColourMode::kAnsi16},
      {"tmux without colour", kTmux, ColourMode::kNone},
      {"none", kNoCapabilities, ColourMode::kAnsi16},
      {"xterm's type inside tmux", within_tmux(kXterm, "/tmp/tmux-1000/default,4242,0"), ColourMode::kAnsi16},
  };
  for (const Set& set : sets) {
    const PaintStyle style{set.colour, true, set.capabilities};
    for (const Change& change : changes) {
      const std::string context = std::string(set.name) + ", " + change.name;
      Emulator emulator(80, 25);
      Display display;
      Painter painter(style);
      std::string bytes;
      painter.paint(display, 80, 25, bytes);
      emulator.feed(bytes);
      change.make(display, change.attribute);
      bytes.clear();
      painter.paint(display, 80, 25, bytes);
      emulator.feed(bytes);
      expect_emulator_shows(emulator, display, style, context);

      const bool plain = (change.attribute & 0x80) == 0;
      const bool erased = change.blanks && plain &&
                          (set.colour == ColourMode::kNone ? (change.attribute & 0x70) == 0 : set.capabilities.bce);
      const bool erases = erased && (change.to_row_end ? set.capabilities.el : set.capabilities.ech);
      const bool uses_erase = bytes.find("\x1b[J") != std::string::npos || bytes.find("\x1b[K") != std::string::npos ||
                              bytes.find('X') != std::string::npos;
      EXPECT_EQ(uses_erase, erases) << context << ": " << bytes;
      // The blanks are of one byte; the run is of a line character, of three.
      const bool repeats = set.capabilities.rep && !erases && (change.blanks || !set.capabilities.rep_one_byte_only);
      EXPECT_EQ(bytes.find('b') != std::string::npos, repeats) << context << ": " << bytes;
      if (erased && change.whole_screen) {
        EXPECT_LE(bytes.size(), 48u) << context << ": " << bytes;
      }
    }
  }
}

}  // namespace
}  // namespace korvel
