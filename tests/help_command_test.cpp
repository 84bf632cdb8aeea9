// The per-command help screens ("?" and a keyword) as the real program leaves them
// on the display: the choice of screen, the frame, one body line per screen, the
// colour swatches and the examples drawn live.
#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "support/program.h"

namespace korvel::testing {
namespace {

// Asks the program for a help screen and checks the cells it leaves: help() runs one call and
// wraps the resulting state in a Display, from which the free functions below read runs of text
// and coloured rectangles. Columns and rows count from 1, and an attribute holds the foreground in
// its low four bits and the background above it, with the blink bit on top. The display file
// outlives a call, so tests that loop over topics seed it before each one, while others ask for a
// second screen on top of the first. Expected positions follow from centring in 80 columns or from
// the coordinates in an example's caption.
class CommandHelp : public ::testing::Test, public ProgramFixture {
 protected:
  Display help(const std::string& topic) {
    const ProgramResult r = korvel({"?", topic});
    // A fatal assertion needs a function that returns void, so a failed run is recorded here and
    // the caller goes on to check whatever display is there.
    EXPECT_EQ(r.exit_status, 0) << r.err;
    return Display(display());
  }
};

// Reads length cells to the right from column, so column 41 and length 9 cover 41 to 49. The
// caller keeps the range within the row. A cell that holds 0 comes back as a NUL character and
// does not compare equal to a blank.
std::string text_at(const Display& d, int column, int row, std::size_t length) {
  std::string text;
  for (int c = column; c < column + static_cast<int>(length); ++c) text.push_back(static_cast<char>(d.char_at(c, row)));
  return text;
}

// The expected text sets the length, so whatever follows it on the row is not looked at.
bool has_text(const Display& d, int column, int row, const std::string& text) {
  return text_at(d, column, row, text.size()) == text;
}

// Every cell of a rectangle in one attribute.
void expect_attribute(const Display& d, int x1, int y1, int x2, int y2, std::uint8_t attribute) {
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      // The corners are inclusive. A fatal assertion ends just this helper, so one wrong rectangle
      // is reported by its first bad cell and the calling test carries on.
      ASSERT_EQ(d.attribute_at(column, row), attribute) << "at " << column << "," << row;
    }
  }
}

TEST_F(CommandHelp, TopicChoosesTheScreen) {
  struct Case {
    std::vector<std::string> args;
    std::string title;  // row 1, trimmed
    std::string format;  // row 3, trimmed
  };
  // The cases cover a topic in lower case, a further word that is ignored, and numbered keywords
  // that share one screen, whose format line shows the form ending in 1. WR must get its own
  // screen although WRC and WRCL start with the same letters.
  const Case cases[] = {
      {{"?", "wrcl"}, "WRCL = Clear and write Text", "COMMAND FORMAT = WRCL(X,Y,BG,FG) Text Line"},
      {{"?", "WRCL", "EXTRA"}, "WRCL = Clear and write Text", "COMMAND FORMAT = WRCL(X,Y,BG,FG) Text Line"},
      {{"?", "RC2"}, "RC1/2/3 = Restore Screen", "COMMAND FORMAT = RC1"},
      {{"?", "rc3"}, "RC1/2/3 = Restore Screen", "COMMAND FORMAT = RC1"},
      {{"?", "SC3"}, "SC1/2/3 = Save Screen", "COMMAND FORMAT = SC1"},
      {{"?", "i"}, "I = Execute KORVEL Batch File", "COMMAND FORMAT = I Filename.Ext"},
      {{"?", "WR"}, "WR = Write at present cursor coordinates", "COMMAND FORMAT = WR(Text Line)"},
  };
  for (const Case& c : cases) {
    // A fresh display for each case keeps a title left by the case before from passing for the new
    // one.
    set_display(DisplayState::fresh());
    const ProgramResult r = korvel(c.args);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const std::string title = trimmed_row(1);
    // trimmed_row keeps the leading blanks that centring puts there, so they are cut off here; the
    // exact columns are checked in other tests.
    EXPECT_EQ(title.substr(title.find_first_not_of(' ')), c.title) << c.args[1];
    const std::string format = trimmed_row(3);
    EXPECT_EQ(format.substr(format.find_first_not_of(' ')), c.format) << c.args[1];
  }
}

TEST_F(CommandHelp, NoScreenForOtherTopics) {
  DisplayState before = DisplayState::fresh();
  // Row 1 is where a help title would go, so it is filled with letters, A to Z and then A again
  // from column 27. Together with a cursor away from the corner this makes a cleared screen or a
  // moved cursor show up.
  for (int i = 0; i < 80; ++i) before.video_cells[static_cast<std::size_t>(i * 2)] = static_cast<std::uint8_t>('A' + i % 26);
  before.cursor_column = 40;
  before.cursor_row = 12;
  // Several topics are near misses: WRCLX is a keyword with one letter too many, BX(1 has
  // arguments attached, and rc lacks its digit. DONE is a command that has no screen.
  for (const char* topic : {"DONE", "*", "?", "XYZ", "WRCLX", "BX(1", "BXBXBX", "rc"}) {
    set_display(before);
    const ProgramResult r = korvel({"?", topic});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const DisplayState after = display();
    // The cells and the cursor's position are compared, not the whole state, because a call's exit
    // steps may still change the cursor's shape.
    EXPECT_EQ(after.video_cells, before.video_cells) << topic;
    EXPECT_EQ(after.cursor_column, 40) << topic;
    EXPECT_EQ(after.cursor_row, 12) << topic;
  }
}

TEST_F(CommandHelp, FrameTitleFormatAndCursor) {
  const Display d = help("BX");
  // "BX = Box Generator" (18) centred in 80 from column 1 starts at column 32.
  EXPECT_TRUE(has_text(d, 32, 1, "BX = Box Generator"));
  expect_attribute(d, 1, 1, 80, 1, 0x0B);
  // The format line has 43 characters, which leaves 37 blanks; 18 of them go to the left, so the
  // text starts in column 19.
  EXPECT_TRUE(has_text(d, 19, 3, "COMMAND FORMAT = BX(X1,Y1,X2,Y2,BG,FG,MODE)"));
  EXPECT_EQ(d.attribute_at(19, 3), 0x0F);
  // The Examples header from column 3: the word at 39..46, its last two blanks on
  // columns 1 and 2 of the next row.
  EXPECT_TRUE(has_text(d, 39, 12, "Examples"));
  // The header is 80 cells wide like the title, but from column 3 it runs to position 82, so it
  // goes two cells over the edge. The 8 letters have 36 blanks before them, which puts the word at
  // 3 + 36 = 39.
  expect_attribute(d, 3, 12, 80, 12, 0x0B);
  expect_attribute(d, 1, 13, 2, 13, 0x0B);
  EXPECT_EQ(d.attribute_at(3, 13), 0x07);
  EXPECT_EQ(d.attribute_at(2, 12), 0x07);
  EXPECT_EQ(d.state().cursor_column, 1);
  EXPECT_EQ(d.state().cursor_row, 24);
  EXPECT_TRUE(d.state().cursor_visible()) << "the boxes hid the cursor; the screen shows it again";
}

TEST_F(CommandHelp, OneBodyLinePerScreen) {
  struct Line {
    std::string topic;
    int column, row;
    std::string text;
    // Most body text is light grey on black, so table entries name an attribute only for titles
    // and captions (0x0B) and format lines (0x0F).
    std::uint8_t attribute = 0x07;
  };
  // Blanks inside the quotes are part of the check. The DOS line starts in column 2 with seven of
  // them, so its first letter has to stand in column 9.
  const Line lines[] = {
      {"BX", 3, 9, " MODE  =  [1  = Single Line]  [2 = Double Line]"},
      {"CEX", 2, 5, "C:\\PATH =  Disk and Directory where the program resides"},
      {"CEX", 22, 16, "Korvel CEX(MYPROG)   * Execute my Program"},
      {"CL", 10, 12, "5  = Magenta  "},
      {"CON", 31, 3, "COMMAND FORMAT = CON", 0x0F},
      {"COFF", 26, 1, "COFF = Hide cursor from screen", 0x0B},
      {"DC", 28, 1, "DC = Disable Control Break", 0x0B},
      {"DOS", 2, 6, "       a batch file."},
      {"EC", 31, 3, "COMMAND FORMAT = EC", 0x0F},
      {"ECH", 19, 1, "ECH = Echo all Korvel Commands to the screen", 0x0B},
      {"HALT", 22, 1, "HALT = Terminate Korvel Execution Now", 0x0B},
      {"I", 3, 6, "any DOS \"BAT\" files and it must include KORVEL command functions only.    "},
      {"RC1", 3, 6, "These functions will issue an error message if the respective  screen was not"},
      {"SB", 10, 14, "7  = LightGray"},
      {"SC1", 3, 9, "NOTE - Use the Korvel DONE function when using the RCx or SCx functions."},
      {"SDA", 3, 5, "  X,Y  =  Screen Column and Row"},
      {"SDA", 5, 14, "SDA(05,16,04,15)", 0x0B},
      {"SF", 1, 20, "13 = LightMagenta"},
      {"SF", 40, 7, "16 = Black    "},
      {"SO", 31, 1, "SO = Sound the alarm", 0x0B},
      {"STI", 5, 14, "STI(05,16,04,15)", 0x0B},
      {"WAI", 3, 5, "Pause the batch execution for the number of seconds specified"},
      {"WC", 3, 12, "columns from the X column position.  The maximum length for the text "},
      {"WFK", 3, 9, "WFK( )    =  Wait for     [ANY]   Key"},
      {"WS", 3, 11, " SIDE  =  [1  = Left Shadow]  [2 = Right Shadow]"},
      {"WR", 3, 5, "The Text Line can be up to 80 characters"},
      {"WRC", 3, 8, "Text Line =  Line to be written"},
      {"WRCL", 3, 12, "and then write the text at the coordinates passed to the function"},
      {"WNS", 3, 8, "   FG  =  Window ForeGround Color"},
      {"XY", 3, 5, "  X,Y  =  Screen Column and Row"},
  };
  for (const Line& line : lines) {
    set_display(DisplayState::fresh());
    const Display d = help(line.topic);
    // Comparing the strings, and not calling has_text, makes a failure print the text that was
    // found.
    EXPECT_EQ(text_at(d, line.column, line.row, line.text.size()), line.text) << line.topic;
    EXPECT_EQ(d.attribute_at(line.column, line.row), line.attribute) << line.topic;
    // The colour is checked at both ends of the text. For the 20 characters from column 31 in the
    // CON entry the last cell is 31 + 20 - 1 = 50.
    EXPECT_EQ(d.attribute_at(line.column + static_cast<int>(line.text.size()) - 1, line.row), line.attribute)
        << line.topic;
  }
}

TEST_F(CommandHelp, BackgroundSwatches) {
  const Display cl = help("CL");
  EXPECT_EQ(cl.attribute_at(30, 7), 0x07) << "black has no swatch";
  for (int colour = 1; colour <= 7; ++colour) {
    const int row = 7 + colour;
    // Multiplying by 0x11 puts the colour in both halves of the attribute: 4 gives 0x44, on row
    // 11. The cells are blank, so the background is what shows. The list ends at 7 because 8 would
    // set the blink bit.
    const std::uint8_t swatch = static_cast<std::uint8_t>(colour * 0x11);
    for (int column = 30; column <= 41; ++column) {
      EXPECT_EQ(cl.char_at(column, row), ' ');
      EXPECT_EQ(cl.attribute_at(column, row), swatch) << column << "," << row;
    }
    EXPECT_EQ(cl.attribute_at(29, row), 0x07);
    EXPECT_EQ(cl.attribute_at(42, row), 0x07);
  }
  // SB shows the same list and swatches under its own title.
  const DisplayState sb = help("SB").state();
  // The comparison starts at row 4 because the title on row 1 and the format on row 3 name the
  // command and so differ.
  for (int row = 4; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(Display(sb).char_at(column, row), cl.char_at(column, row)) << column << "," << row;
      ASSERT_EQ(Display(sb).attribute_at(column, row), cl.attribute_at(column, row)) << column << "," << row;
    }
  }
}

TEST_F(CommandHelp, ForegroundSwatches) {
  const Display d = help("SF");
  EXPECT_EQ(d.char_at(20, 7), ' ') << "colour 0 has no swatch";
  for (int colour = 1; colour <= 15; ++colour) {
    for (int column : {20, 21}) {
      // 0xDB is the solid block of CP437, which fills the cell with the foreground colour. That
      // way colours 8 to 15 can be shown, which do not fit in the three background bits. Colour
      // 12, for example, stands on row 19 with attribute 0x0C.
      EXPECT_EQ(d.char_at(column, 7 + colour), 0xDB);
      EXPECT_EQ(d.attribute_at(column, 7 + colour), colour) << colour;
    }
    EXPECT_EQ(d.char_at(22, 7 + colour), ' ');
  }
  // 16 to 31 blink; blinking black stands on light grey.
  EXPECT_EQ(d.char_at(60, 7), 0xDB);
  // Colour 16 is black with blink, which on black would not be seen. 0xF0 is the blink bit,
  // background 7 and foreground 0.
  EXPECT_EQ(d.attribute_at(60, 7), 0xF0);
  EXPECT_EQ(d.attribute_at(61, 7), 0xF0);
  for (int colour = 17; colour <= 31; ++colour) {
    // Colour 16 is on row 7, so the row is the colour less 9: 17 is on row 8 with 0x81, and 31 on
    // row 22 with 0x8F.
    EXPECT_EQ(d.attribute_at(60, colour - 9), 0x80 | (colour & 15)) << colour;
    EXPECT_EQ(d.attribute_at(61, colour - 9), 0x80 | (colour & 15)) << colour;
  }
}

TEST_F(CommandHelp, BoxExamplesUnderTheirCaptions) {
  const Display d = help("BX");
  struct Box {
    int x1, x2;
    std::string caption;
    std::uint8_t attribute;
    std::uint8_t tl, tr, bl, br, h, v;
  };
  // Modes 1 and 2 give the single and double line characters of CP437, while mode 6 uses character
  // code 6 for the whole border. A box takes background before foreground, so 04,15 in the caption
  // becomes 0x4F and 01,11 becomes 0x1B.
  const Box boxes[] = {
      {5, 15, "BX(05,16,15,19,00,15,1)", 0x0F, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
      {30, 40, "BX(30,16,40,19,04,15,2)", 0x4F, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
      {55, 65, "BX(55,16,65,19,01,11,6)", 0x1B, 6, 6, 6, 6, 6, 6},
  };
  for (const Box& b : boxes) {
    // The caption starts over the box's left edge.
    EXPECT_TRUE(has_text(d, b.x1, 14, b.caption)) << b.caption;
    EXPECT_EQ(d.attribute_at(b.x1, 14), 0x0B);
    EXPECT_EQ(d.char_at(b.x1, 16), b.tl) << b.caption;
    EXPECT_EQ(d.char_at(b.x2, 16), b.tr) << b.caption;
    EXPECT_EQ(d.char_at(b.x1, 19), b.bl) << b.caption;
    EXPECT_EQ(d.char_at(b.x2, 19), b.br) << b.caption;
    for (int x = b.x1 + 1; x < b.x2; ++x) {
      EXPECT_EQ(d.char_at(x, 16), b.h);
      EXPECT_EQ(d.char_at(x, 19), b.h);
    }
    for (int y : {17, 18}) {
      EXPECT_EQ(d.char_at(b.x1, y), b.v);
      EXPECT_EQ(d.char_at(b.x2, y), b.v);
      EXPECT_EQ(d.attribute_at(b.x1 + 1, y), 0x07) << "the inside is not touched";
    }
    expect_attribute(d, b.x1, 16, b.x2, 16, b.attribute);
    expect_attribute(d, b.x1, 19, b.x2, 19, b.attribute);
    // A cell beside the top left corner and one beside the bottom right corner show that the
    // border's colour stops at its edges.
    EXPECT_EQ(d.attribute_at(b.x1 - 1, 16), 0x07);
    EXPECT_EQ(d.attribute_at(b.x2 + 1, 19), 0x07);
  }
}

TEST_F(CommandHelp, ShadowedWindowExamples) {
  const Display d = help("WS");
  // The light grey panel, rows 14 to 24 across the screen.
  expect_attribute(d, 1, 14, 80, 15, 0x77);
  // Rows 16 to 20 hold the windows and shadows and row 22 the captions, so the full width is
  // checked on the other rows of the panel.
  expect_attribute(d, 1, 21, 80, 21, 0x77);
  expect_attribute(d, 1, 23, 80, 24, 0x77);
  EXPECT_EQ(d.char_at(1, 14), 0);
  // The red windows.
  expect_attribute(d, 5, 16, 25, 19, 0x47);
  // Windows take foreground before background, the reverse of a box: 07,04 in the caption gives
  // 0x47.
  expect_attribute(d, 45, 16, 65, 19, 0x47);
  EXPECT_EQ(d.char_at(5, 16), 0);
  // Left shadow of the first: columns 3-4 of rows 17-20 and row 20 from 3 to 23.
  expect_attribute(d, 3, 17, 4, 20, 0x00);
  // The shadow is the window moved two columns left and one row down: 5 to 25 by 16 to 19 becomes
  // 3 to 23 by 17 to 20. The window covers the rest of it, which leaves this row and the two
  // columns at the side. The shadow colours 00,00 give attribute 0x00.
  expect_attribute(d, 3, 20, 23, 20, 0x00);
  // These cells fix the offset: above the shadow's first row, just past its right end, and on the
  // side that has no shadow.
  EXPECT_EQ(d.attribute_at(3, 16), 0x77);
  EXPECT_EQ(d.attribute_at(24, 20), 0x77);
  EXPECT_EQ(d.attribute_at(26, 17), 0x77);
  // Right shadow of the second: columns 66-67 of rows 17-20 and row 20 from 47 to 67.
  expect_attribute(d, 66, 17, 67, 20, 0x00);
  // Here the same move goes to the right, so 45 to 65 becomes 47 to 67.
  expect_attribute(d, 47, 20, 67, 20, 0x00);
  EXPECT_EQ(d.attribute_at(46, 20), 0x77);
  EXPECT_EQ(d.attribute_at(66, 16), 0x77);
  EXPECT_EQ(d.attribute_at(44, 17), 0x77);
  // The captions, black on the panel; the second ends in 1.
  EXPECT_TRUE(has_text(d, 5, 22, "WS(05,16,25,19,07,04,00,00,1)"));
  EXPECT_TRUE(has_text(d, 45, 22, "WS(45,16,65,19,07,04,00,00,1)"));
  // The caption has 29 characters, so from column 5 it ends in 33 and from column 45 in 73. Its
  // attribute keeps the panel's background 7 under black letters.
  expect_attribute(d, 5, 22, 33, 22, 0x70);
  expect_attribute(d, 45, 22, 73, 22, 0x70);
  EXPECT_EQ(d.attribute_at(4, 22), 0x77);
  EXPECT_EQ(d.attribute_at(74, 22), 0x77);
}

TEST_F(CommandHelp, PlainWindowExamples) {
  const Display d = help("WNS");
  expect_attribute(d, 5, 16, 25, 19, 0x47);
  expect_attribute(d, 45, 16, 65, 19, 0x47);
  // No shadow: the panel all round each window.
  for (int row = 15; row <= 20; ++row) {
    // Columns 3, 4, 66 and 67 are where the WS screen has its shadows for windows at the same
    // coordinates, so a shadow drawn here by mistake would be caught.
    for (int column : {3, 4, 26, 27, 43, 44, 66, 67}) EXPECT_EQ(d.attribute_at(column, row), 0x77) << column << "," << row;
  }
  expect_attribute(d, 1, 20, 80, 21, 0x77);
  EXPECT_TRUE(has_text(d, 5, 22, "WNS(05,16,25,19,07,04)"));
  EXPECT_TRUE(has_text(d, 45, 22, "WNS(45,16,65,19,07,04)"));
  expect_attribute(d, 45, 22, 66, 22, 0x70);
}

TEST_F(CommandHelp, WriteExamples) {
  const Display wc = help("WC");
  EXPECT_TRUE(has_text(wc, 5, 17, "WC(01,19,01,11) This Text Line Is Centered"));
  EXPECT_TRUE(has_text(wc, 39, 15, "Examples"));
  // The centred line's blanks make a blue bar across all 80 columns of row 19.
  expect_attribute(wc, 1, 19, 80, 19, 0x1B);
  // The text has 26 characters, so 27 of the 54 blanks come before it and it starts in column 28.
  EXPECT_TRUE(has_text(wc, 28, 19, "This Text Line Is Centered"));
  EXPECT_EQ(wc.attribute_at(1, 18), 0x07);
  EXPECT_EQ(wc.attribute_at(1, 20), 0x07);

  const Display wrc = help("WRC");
  EXPECT_TRUE(has_text(wrc, 5, 17, "WRC(41,19,01,11) Text Line"));
  EXPECT_TRUE(has_text(wrc, 41, 19, "Text Line"));
  expect_attribute(wrc, 41, 19, 49, 19, 0x1B);
  // The WC screen had its blue bar across this row of the same display, so the plain cells on
  // either side of the text also show that the new screen replaced the old one.
  EXPECT_EQ(wrc.attribute_at(40, 19), 0x07);
  EXPECT_EQ(wrc.attribute_at(50, 19), 0x07);
}

}  // namespace
}  // namespace korvel::testing
