// What the programs inside write lands in the display as a PC would hold it, and
// a display taken back keeps korvel's exact cells until output overwrites them.
#include "emulator/screen_emulator.h"

#include <gtest/gtest.h>

#include "emulator/pc_colours.h"

namespace korvel {
namespace {

TEST(ScreenEmulator, OutputBecomesCp437CellsInPcColours) {
  const struct {
    const char* bytes;
    int column, row;
    std::uint8_t character, attribute;
  } cases[] = {
      {"A", 1, 1, 'A', 0x07},
      {"\x1b[3;5H\xe2\x94\x80", 5, 3, 196, 0x07},          // box drawing from UTF-8
      {"\xc3\xa9", 1, 1, 130, 0x07},                       // é
      {"\xe4\xb8\xad", 1, 1, '?', 0x07},                   // no CP437 form
      {"\x1b[34;43mx", 1, 1, 'x', 0x61},                   // blue on brown
      {"\x1b[1;30mx", 1, 1, 'x', 0x08},                    // bold black: dark grey
      {"\x1b[91;104mx", 1, 1, 'x', 0x1c},                  // bright background: its dark form
      {"\x1b[38;2;170;0;170mx", 1, 1, 'x', 0x05},          // 24-bit magenta
      {"\x1b[38;5;231mx", 1, 1, 'x', 0x0f},                // 256-colour white
      {"\x1b[33;7mx", 1, 1, 'x', 0x60},                    // reverse
      {"\x1b[5mx", 1, 1, 'x', 0x87},                       // blink
      {"\x1b[44m\x1b[2J", 40, 12, ' ', 0x17},              // erase in the background colour
      {"\x1b(0q", 1, 1, 196, 0x07},                        // DEC line drawing
      {"\x1b[38;2;0;255;0mx", 1, 1, 'x', 0x0a},            // pure green: light green in CIELAB
      {"\x1b[38;5;46;48;5;46mx", 1, 1, 'x', 0x2a},         // background: the nearest dark colour
      {"\x1b[38;5;240mx", 1, 1, 'x', 0x08},                // xterm's grey ramp, not libvterm's
      {"\x1b[7;31;44m\x1b[2K", 1, 1, ' ', 0x14},           // erased under reverse: not reversed
      {"\x1b[1;5;31m\x1b[2K", 1, 1, ' ', 0x0c},            // bold brightens an ANSI colour
      {"\x1b[1;38;2;0;170;0m\x1b[2K", 1, 1, ' ', 0x02},    // but no other
      {"\x1b[1m\x1b[2K", 1, 1, ' ', 0x07},                 // nor the default one
      {"\x1b[1;34mx", 1, 1, 'x', 0x09},                    // bold brightens SGR 34
      {"\x1b[1mx", 1, 1, 'x', 0x0f},                       // and the default colour
      {"\x1b[1;38;5;4mx", 1, 1, 'x', 0x01},                // but not 256-colour 4
      {"\x1b[1;38:5:4mx", 1, 1, 'x', 0x01},                // in either form
      {"\x1b[1;38;2;0;0;170mx", 1, 1, 'x', 0x01},          // nor 24-bit blue
      {"\x1b[1;38;5;4;34mx", 1, 1, 'x', 0x09},             // the last colour counts
      {"\x1b[38;5;4m\x1b" "7\x1b[34m\x1b" "8\x1b[1mx", 1, 1, 'x', 0x01},  // restored as saved
      {"\x1b[31;44m\x1b[5;5H\x1b" "8x", 1, 1, 'x', 0x07},     // a restore without a save
      {"\x1b[31;44m\x1b[5;5H\x1b[?1049lx", 1, 1, 'x', 0x07},  // leaving an alternate screen never entered
      {"\x1b[?1049h\n\x1b" "7\x1b[?1049l\x1b[?1049lx", 1, 1, 'x', 0x07},  // left twice: the primary's save
      {"\x1b[79G\xe4\xb8\xad\x1b[K1", 80, 1, '1', 0x07},  // an erase after a wide one at the edge ends its wrap
      {"\x1b[79G\xe4\xb8\xad\t,", 1, 2, ',', 0x07},  // a tab after it keeps the wrap
      {"\x1b[79G\xe4\xb8\xad\t,", 79, 1, '?', 0x07},  // and the wide one
      {"\x1b[79G\xe4\xb8\xad\x1b" "7\x1b[H\x1b" "8\x1b[?7lt", 80, 1, 't', 0x07},  // saved on the last column
      {"\x1b[31m\x1b[3;3H\x1b" "7\x1b" "c\x1b[5;5H\x1b" "8x", 1, 1, 'x', 0x07},  // a reset forgets the save
      {"\x1b[31;44m\x1b[5;5H\x1b[ux", 1, 1, 'x', 0x07},      // SCORC without a save
      {"\x1b[3;3H\x1b[31m\x1b[s\x1b[0m\x1b[H\x1b[ux", 3, 3, 'x', 0x04},  // SCOSC and SCORC
      {"\x1b[3;3H\x1b[31m\x1b" "7\x1b[0m\x1b[H\x1b[ux", 3, 3, 'x', 0x04},  // one save for both forms
      {"\x1b[44mx\x1b" "c", 1, 1, ' ', 0x07},                             // a reset clears in the default colours
      {"\x1b[44;31mx\x1b[!py", 2, 1, 'y', 0x07},                          // so does a soft reset
      {"\x1b[31mab\x1b[44mc\x1b[0md", 2, 1, 'b', 0x04},                  // text keeps the pen it came under
      {"\x1b[6mx", 1, 1, 'x', 0x87},                                      // rapid blink blinks, as in xterm
      {"\x1b[?1049h\x1b[35mx\x1b[?1049l\x1b[36m\x1b[?1049h\x1b[?1049ly", 1, 1, 'y', 0x03},
      {"\x1b[31m\x1b[?1048h\x1b[32m\x1b[5;5H\x1b[?1048lx", 1, 1, 'x', 0x04},      // 1048 as DECSC and DECRC
      {"\x1b[31m\x1b[?1048;25h\x1b[32m\x1b[5;5H\x1b[?25;1048lx", 1, 1, 'x', 0x04},
  };
  for (const auto& c : cases) {
    ScreenEmulator emulator(true);
    emulator.write(c.bytes);
    const Display& display = emulator.display();
    EXPECT_EQ(display.char_at(c.column, c.row), c.character) << c.bytes + 1;
    EXPECT_EQ(display.attribute_at(c.column, c.row), c.attribute) << c.bytes + 1;
  }
}

TEST(ScreenEmulator, CursorScrollsBellAndAlternateScreen) {
  ScreenEmulator emulator(true);
  emulator.write("top\r\n");
  for (int i = 0; i < 24; ++i) emulator.write("x\r\n");
  Display& display = emulator.display();
  EXPECT_EQ(display.char_at(1, 1), 'x');  // "top" scrolled off
  EXPECT_GE(display.scrolls_since_paint(), 1);
  EXPECT_EQ(display.state().cursor_row, 25);
  emulator.write("\x1b[?25l\a");
  EXPECT_FALSE(display.state().cursor_visible());
  EXPECT_EQ(display.bells_since_paint(), 1);
  emulator.write("\x1b[?1049h\x1b[Hfull");
  EXPECT_EQ(display.char_at(1, 1), 'f');
  emulator.write("\x1b[?1049l");
  EXPECT_EQ(display.char_at(1, 1), 'x');
}

// Scrolls of the whole screen turn a ring of rows while output is taken in: the
// display comes out as from the same bytes taken in one at a time, each scroll
// settled at once, with the same scrolls and written cells for the painter.
TEST(ScreenEmulator, ScrollsInOneWriteLeaveTheDisplayOfOneByteAtATime) {
  std::string lines;
  for (int i = 0; i < 37; ++i) lines += "line " + std::to_string(i) + "\r\n";
  const std::string streams[] = {
      lines,
      "\x1b[44m" + lines + "\x1b[31mred\x1b[3;1H\x1b[2Kerased\x1b[25;1H\n\n",
      lines + "\x1b[?1049hfull\r\n\x1b[25;1H\n\n\x1b[?1049l" + lines.substr(0, 40),
      "\x1b[5;20r\x1b[20;1H" + lines + "\x1b[r\x1b[25;1H" + lines.substr(0, 60) + "\x1b[3L\x1b[2M\x1b[4S",
      lines + "\xe4\xb8\xad\xe4\xb8\xad wide\r\n" + lines + "\x1b[25;79H\xe4\xb8\xad" + lines,
      lines + std::string(400, 'x') + "\x1b[20;1H\x1b[1;33m" + lines,
  };
  for (const std::string& stream : streams) {
    ScreenEmulator whole(true), bytewise(true);
    whole.write(stream);
    for (char byte : stream) bytewise.write(std::string_view(&byte, 1));
    const Display& a = whole.display();
    const Display& b = bytewise.display();
    EXPECT_TRUE(a.state() == b.state()) << stream;
    EXPECT_EQ(a.scrolls_since_paint(), b.scrolls_since_paint()) << stream;
    EXPECT_GT(a.scrolls_since_paint(), 0) << stream;
    for (std::size_t cell = 0; cell < kCellBytes / 2; ++cell) {
      ASSERT_EQ(a.written_since_paint(cell), b.written_since_paint(cell)) << "cell " << cell << " of " << stream;
    }
  }
}

TEST(ScreenEmulator, TakesInAnyAmountAtOnce) {
  ScreenEmulator emulator(true);
  std::string flood;
  for (int i = 0; i < 400000; ++i) flood += "line of text number " + std::to_string(i) + "\r\n";
  emulator.write(flood);
  EXPECT_EQ(emulator.display().char_at(1, 24), 'l');
  EXPECT_EQ(emulator.display().state().cursor_row, 25);
}

TEST(ScreenEmulator, ADisplayTakenBackKeepsItsCellsAndCursor) {
  ScreenEmulator emulator(true);
  DisplayState state = DisplayState::fresh();
  state.video_cells[0] = 0;
  state.video_cells[2] = 32;
  state.video_cells[4] = 255;
  state.video_cells[1] = 0x4e;
  state.cursor_column = 2;
  state.cursor_row = 1;
  state.cursor_start = 0x26;  // hidden
  emulator.take_display(state);
  const Display& display = emulator.display();
  EXPECT_EQ(display.char_at(1, 1), 0);
  EXPECT_EQ(display.char_at(2, 1), 32);
  EXPECT_EQ(display.char_at(3, 1), 255);
  EXPECT_EQ(display.attribute_at(1, 1), 0x4e);
  EXPECT_FALSE(display.state().cursor_visible());
  // Output continues at the cursor taken back, overwriting only what it writes.
  emulator.write("Z");
  EXPECT_EQ(display.char_at(2, 1), 'Z');
  EXPECT_EQ(display.char_at(1, 1), 0);
  EXPECT_EQ(display.char_at(3, 1), 255);
  EXPECT_EQ(display.state().cursor_column, 3);
}

// What libvterm would get wrong or not survive, decided by the session: what a
// REP repeats, status requests it does not know, too many parameters, the
// character sets saved with the cursor. Each case gives row 1 (its first cells,
// CP437), the cursor's column and what the emulator answers.
TEST(ScreenEmulator, TheSessionDecidesWhatLibvtermCannot) {
  const std::string x80(80, 'x');
  const struct {
    const char* name;
    std::string bytes;
    std::string cells;  // from column 1 of `row`
    int row;
    int column;  // of the cursor
    std::string answers;
  } cases[] = {
      {"REP of a letter", "ab\x1b[3b", "abbbb", 1, 6, ""},
      {"REP with nothing printed yet", "\x1b[b", " ", 1, 1, ""},
      {"REP after the alignment pattern", "\x1b#8\x1b[1;1H\x1b[3b", "EEEE", 1, 1, ""},
      {"REP of a lone combining character", "\x1b[1;4H\xcc\x81\x1b[3b", "   ", 1, 4, ""},
      {"REP of a zero-width space", "\r\xe2\x80\x8b\x1b([5b", "5b ", 1, 3, ""},
      {"REP after a single shift", "x\xc2\x8f\x1b[\x1b[b", "xx ", 1, 3, ""},
      {"REP after a device control string's start", "x\xc2\x90\x1b[b", "xx ", 1, 3, ""},
      {"REP again after text", "ab\x1b[1;4H\xcc\x81\x1b[2bc\x1b[2b", "ab ccc ", 1, 7, ""},
      {"REP wraps as text does", "\x1b[1;79Hx\x1b[3b", "xx  ", 2, 3, ""},
      {"REP of the most", "\x1b[24;1Hx\x1b[65535b", "xxxx", 25, 17, ""},
      {"REP of a line-drawing character", "\x1b(0q\x1b[2b\x1b(B", "\xc4\xc4\xc4", 1, 4, ""},
      {"17 parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mX", "X", 1, 2, ""},
      {"colon SGR beyond 16 numbers", "\x1b[38:2:170:0:0;48:5:4;58:2:224:175:104;4:3;38:2::0:0:170mX", "X", 1, 2, ""},
      {"numbers past any screen", "\x1b[99999999999999999999999999C*\x1b[99999999999;0H*", "*", 25, 2, ""},
      {"an unknown status request", "\x1bP$q(\x1b\\", "", 1, 1, "\x1bP0$r\x1b\\"},
      {"a status request cut short", "\x1bP$q" + std::string(600, 'm') + "\x1b\\", "", 1, 1, "\x1bP0$r\x1b\\"},
      {"a status request libvterm answers", "\x1bP$qr\x1b\\", "", 1, 1, "\x1bP1$r1;25r\x1b\\"},
      {"a status request of the pen", "\x1b[1;31;48;5;100mx\x1b[6n\x1bP$qm\x1b\\", "x", 1, 2,
       "\x1b[1;2R\x1bP1$r0;1;91;48:5:100m\x1b\\"},
      {"the pen restored with the cursor", "\x1b[35;4m\x1b" "7\x1b[0m\x1b" "8\x1bP$qm\x1b\\", "", 1, 1,
       "\x1bP1$r0;4;35m\x1b\\"},
      {"sets saved by DECSC", "\x1b(0\x1b" "7\x1b(Bqqq\x1b" "8qqq\x1b(B", "\xc4\xc4\xc4 ", 1, 4, ""},
      {"sets saved by SCOSC", "\x1b(0\x1b[s\x1b(Bqqq\x1b[uqqq", "\xc4\xc4\xc4 ", 1, 4, ""},
      {"sets saved with the alternate screen", "\x1b)0\x0e\x1b[?1049h\x0f\x1b[?1049lqq", "\xc4\xc4", 1, 3, ""},
      {"shifts saved", "\x1b*0\x1bn\x1b" "7\x0fq\x1b" "8q", "\xc4", 1, 2, ""},
      {"a reset forgets the saved sets", "\x1b(0\x1b" "7\x1b" "c\x1b" "8q", "q", 1, 2, ""},
      {"stand-ins", "\xe2\x97\x86\xe2\x96\xbd\xe2\x96\xb3\xe2\x80\x90\xe2\x80\x94\xe2\x80\x98\xe2\x80\x9d\xe2\x95\xad",
       "\x04\x1f\x1e--'\"\xda", 1, 9, ""},
      {"no stand-in", "\xe4\xb8\xad\xf0\x9f\x98\x80", "? ?", 1, 5, ""},
      {"DEC graphics CP437 has", "\x1b(0`yz{}~\x1b(B", "\x04\xf3\xf2\xe3\x9c\xfa", 1, 7, ""},
      {"autowrap switched off with a wrap pending", "\x1b[1;1Htop\x1b[25;79HAB\x1b[?7lZ", std::string(78, ' ') + "AZ",
       25, 80, ""},
      {"autowrap switched off with a wrap pending scrolls nothing", "\x1b[1;1Htop\x1b[25;79HAB\x1b[?7lZ", "top", 1, 80,
       ""},
      {"autowrap switched on at the right edge", "\x1b[1;79H\x1b[?7lAB\x1b[?7hZ", "Z", 2, 2, ""},
      {"a cursor report in origin mode", "\x1b[5;10r\x1b[?6h\x1b[3;1H\x1b[6n", "", 1, 1, "\x1b[3;1R"},
      {"DECXCPR in origin mode", "\x1b[5;10r\x1b[?6h\x1b[3;4H\x1b[?6n", "", 1, 4, "\x1b[?3;4R"},
      {"a restore brings origin mode back", "\x1b[5;10r\x1b[?6h\x1b[2;3H\x1b" "7\x1b[?6l\x1b[H\x1b" "8x\x1b[6n",
       "  x", 6, 4, "\x1b[2;4R"},
      {"a restore in origin mode into changed margins", "\x1b[5;10r\x1b[?6h\x1b[2;3H\x1b" "7\x1b[10;20r\x1b" "8x",
       "  x", 6, 4, ""},
      {"the DEC set's underscore", "\x1b(0q_q\x1b(B_", "\xc4 \xc4_", 1, 5, ""},
      {"a restore in origin mode below the bottom margin", "\x1b[?6h\x1b[15;24r\x1b" "7\x1b[1;12r\x1b" "8x", "x", 12, 2,
       ""},
      {"origin mode asked for", "\x1b[?6h\x1b[?6$p", "", 1, 1, "\x1b[?6;1$y"},
      {"the alternate screen's saved sets outlive a reset",
       "\x1b)0\x0e\x1b[?1049h\x1b" "7\x1b" "c\x1b[?1049h\x1b" "8q", "\xc4", 1, 2, ""},
      {"a restore without a save in origin mode", "\x1b[2J\x1b[H\x1b[?6h\x1b[5r\x1b" "8qqu", "qqu", 1, 4, ""},
      {"an erase from a wide character's second half", "a\xe4\xb8\xad\x1b[3G\x1b[X", "a  ", 1, 3, ""},
      {"an erase of the line from a second half", "a\xe4\xb8\xad\x1b[3G\x1b[K", "a  ", 1, 3, ""},
      {"a delete from a second half", "a\xe4\xb8\xad" "b\x1b[3G\x1b[P", "a b ", 1, 3, ""},
      {"an insert at a second half", "a\xe4\xb8\xad" "b\x1b[3G\x1b[@", "a   b", 1, 3, ""},
      {"an erase over two wide characters' halves", "\xe4\xb8\xad\xe4\xb8\xad\x1b[2G\x1b[2X", "    ", 1, 2, ""},
      {"an erase to the cursor on a first half", "ab\xe4\xb8\xad" "c\x1b[3G\x1b[1K", "    c", 1, 3, ""},
      {"a wrap pending saved and restored", "\x1b[9;79Hgk\x1b" "7\x1bM\x1b" "8:", ":", 10, 2, ""},
      {"a wrap pending saved by SCOSC", "\x1b[9;79Hgk\x1b[s\x1b[H\x1b[u:", ":", 10, 2, ""},
      {"a wrap pending saved by 1048", "\x1b[9;79Hgk\x1b[?1048h\x1b[H\x1b[?1048l:", ":", 10, 2, ""},
      {"a wrap pending saved with the alternate screen", "\x1b[9;79Hgk\x1b[?1049h\x1b[H\x1b[?1049l:", ":", 10,
       2, ""},
      {"the alternate screen starts with no wrap pending", "\x1b[9;79Hgk\x1b[?1049h:", std::string(79, ' ') + ":", 9,
       80, ""},
      {"a wrap pending saved without autowrap", "\x1b[9;79Hg\x1b[?7lk\x1b" "7\x1b[?7h\x1b[H\x1b" "8:", ":", 10, 2,
       ""},
      {"a wrap pending restored without autowrap", "\x1b[9;79Hgk\x1b" "7\x1b[?7l\x1b[H\x1b" "8:",
       std::string(78, ' ') + "g:", 9, 80, ""},
      {"a wrap pending restored at the bottom", "\x1b[25;79Hgk\x1b" "7\x1b[H\x1b" "8:", ":", 25, 2, ""},
      {"a move to where a wrap waits ends it", "\x1b[9;80Hk\x1b[9;80H\x1b" "7\x1b[H\x1b" "8:",
       std::string(79, ' ') + ":", 9, 80, ""},
      {"DECSTR ends insert mode", "\x1b[4h\x1b[!pab\x1b[1GX", "Xb", 1, 2, ""},
      {"DECSTR switches autowrap on", "\x1b[?7l\x1b[!p\x1b[9;79Habc", "c", 10, 2, ""},
      {"DECSTR switches autowrap on under a wrap pending", "\x1b[9;79Hg\x1b[?7lk\x1b[!p:", ":", 10, 2, ""},
      {"DECSTR resets the scrolling margins", "\x1b[5;10r\x1b[10;1H\x1b[!p\x1b" "D\x1b" "D\x1b" "DX", "X", 13, 2, ""},
      {"DECSTR leaves the cursor where it stands", "\x1b[5;10r\x1b[7;3H\x1b[!pX", "  X", 7, 4, ""},
      {"DECSTR resets the character sets", "\x1b(0\x1b[!pq", "q", 1, 2, ""},
      {"DECSTR resets the shifts", "\x1b)0\x0e\x1b[!pq", "q", 1, 2, ""},
      {"DECSTR forgets the saved cursor", "\x1b[5;5H\x1b" "7\x1b[!p\x1b" "8X", "X", 1, 2, ""},
      {"CHA in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[5Gx", "    x", 3, 6,
       ""},
      {"HPA in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[5`x", "    x", 3, 6,
       ""},
      {"HPR in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[2ax",
       std::string(11, ' ') + "x", 3, 13, ""},
      {"CUF in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[2Cx",
       std::string(11, ' ') + "x", 1, 13, ""},
      {"HPR in origin mode stops at the right margin", "\x1b[?69h\x1b[10;40s\x1b[3;23r\x1b[?6h\x1b[5;10H\x1b[50ax",
       std::string(39, ' ') + "x", 7, 41, ""},
      {"a wrap left by autowrap switched on kept over a tab", "\x1b[21;78H--\x1b[?7l1\x1b[?7h\t1", "1", 22, 2, ""},
      {"a wrap left by autowrap switched on kept over CHT", "\x1b[21;78H--\x1b[?7l1\x1b[?7h\x1b[I1", "1", 22, 2, ""},
      {"a wrap left by autowrap switched on kept over a scroll", "\x1b[21;78H--\x1b[?7l1\x1b[?7h\x1b[S1", "1", 22, 2,
       ""},
      {"a wrap restored kept over a tab", "\x1b[9;79Hgk\x1b" "7\x1b[H\x1b" "8\t:", ":", 10, 2, ""},
      {"a back tab keeps a wrap pending", "\x1b[21;78H--1\x1b[Z2", "2", 22, 2, ""},
      {"a back tab keeps a wrap pending for autowrap", "\x1b[21;78H--1\x1b[Z\x1b[?7l2", std::string(72, ' ') + "2",
       21, 74, ""},
      {"an erase after a back tab ends its wrap", "\x1b[21;78H--1\x1b[Z\x1b[K2", std::string(72, ' ') + "2  ", 21,
       74, ""},
      {"a line feed at the bottom ends a wrap pending", "\x1b[25;79Hgk\n:", std::string(79, ' ') + ":", 25, 80, ""},
      {"a line feed at the bottom scrolls once", "\x1b[25;79Hgk\n:", std::string(78, ' ') + "gk", 24, 80, ""},
      {"IND at the bottom margin ends a wrap pending", "\x1b[5;10r\x1b[10;79Hgk\x1b" "D:", std::string(79, ' ') + ":",
       10, 80, ""},
      {"RI at the top ends a wrap pending", "\x1b[1;79Hgk\x1bM:", std::string(79, ' ') + ":", 1, 80, ""},
      {"a restore ends a wrap not saved", "\x1b[9;80H\x1b" "7k\x1b" "8:", std::string(79, ' ') + ":", 9, 80, ""},
  };
  for (const auto& c : cases) {
    for (const auto path : {ScreenEmulator::TextPath::kDirect, ScreenEmulator::TextPath::kThroughLibvterm}) {
      ScreenEmulator emulator(true, path);
      emulator.write(c.bytes);
      const Display& display = emulator.display();
      std::string cells;
      for (int column = 1; column <= static_cast<int>(c.cells.size()); ++column) {
        cells.push_back(static_cast<char>(display.char_at(column, c.row)));
      }
      EXPECT_EQ(cells, c.cells) << c.name;
      EXPECT_EQ(display.state().cursor_column, c.column) << c.name;
      EXPECT_EQ(emulator.answers(), c.answers) << c.name;
    }
  }
}

// Every mode a sequence names takes effect, in whatever order and number, and the
// emulator says that the input modes may have changed; the mouse reaches the
// inside only while it asked for reports.
TEST(ScreenEmulator, ModesTakeEffectWhateverTheirNumberAndOrder) {
  const struct {
    const char* bytes;
    ScreenEmulator::InputModes modes;
    const char* up;     // what the Up key sends
    const char* click;  // what a click at column 4, row 3 sends
  } cases[] = {
      {"", {0, false, false}, "\x1b[A", ""},
      {"\x1b[?1006;1000h", {1, false, false}, "\x1b[A", "\x1b[<0;4;3M"},
      {"\x1b[?1000;1006h", {1, false, false}, "\x1b[A", "\x1b[<0;4;3M"},
      {"\x1b[?1000h\x1b[?1006;1000l", {0, false, false}, "\x1b[A", ""},
      {"\x1b[?2004;1004;1002h", {2, true, true}, "\x1b[A", "\x1b[M $#"},
      {"\x1b[?25;1;;2004h", {0, true, false}, "\x1bOA", ""},
      {"\x1b[?1;1003;1006h\x1b[?1003;1l", {0, false, false}, "\x1b[A", ""},
  };
  for (const auto& c : cases) {
    ScreenEmulator emulator(true);
    emulator.clear_input_modes_changed();
    emulator.write(c.bytes);
    EXPECT_EQ(emulator.input_modes_changed(), c.bytes[0] != 0) << c.bytes + 1;
    EXPECT_EQ(emulator.input_modes(), c.modes) << c.bytes + 1;
    DecodedKey up;
    up.name = KeyName::kUp;
    emulator.send_key(up);
    EXPECT_EQ(emulator.answers(), c.up) << c.bytes + 1;
    emulator.answers().clear();
    emulator.send_mouse(MouseReport{0, 4, 3, false}, 3, 2);
    EXPECT_EQ(emulator.answers(), c.click) << c.bytes + 1;
  }
}

TEST(PcColours, NearestAndPenAttributes) {
  EXPECT_EQ(pc_colour_of_ansi(1), 4);
  EXPECT_EQ(pc_colour_of_ansi(11), 14);
  EXPECT_EQ(nearest_pc_colour({100, 100, 100}, false), 8);
  EXPECT_EQ(nearest_pc_colour({255, 255, 255}, true), 7);
  EXPECT_EQ(nearest_pc_colour({0, 255, 0}, false), 10);
  EXPECT_EQ(nearest_pc_colour({0, 0, 0x80}, false), 1);
  EXPECT_EQ(nearest_pc_colour({0xff, 0x80, 0}, false), 6);
  EXPECT_EQ(xterm_palette_colour(16).red, 0);
  EXPECT_EQ(xterm_palette_colour(67).blue, 175);  // the cube's steps: 0, 95, 135, 175, 215, 255
  EXPECT_EQ(xterm_palette_colour(255).green, 238);
  EXPECT_EQ(pc_colour({SgrColour::Kind::kIndexed, 9, {}}, false), 4);
  EXPECT_EQ(pc_colour({}, true), 7);
  EXPECT_EQ(pen_attribute({2, 1, true, false, false, true, false}), 0x1a);
  EXPECT_EQ(pen_attribute({2, 1, true, false, false, false, false}), 0x12);
  EXPECT_EQ(pen_attribute({12, 1, false, true, true}), 0xc1);
}

}  // namespace
}  // namespace korvel
