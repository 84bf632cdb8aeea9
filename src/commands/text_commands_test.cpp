// XY, WR, WRC, WRCL and WC on a real console: where each writes, in which colours,
// and the messages of bad parameters.
#include "commands/text_commands.h"

#include "commands/command_test_fixture.h"

namespace korvel {
namespace {

// Feeds whole command lines to the executors and then reads back cells, attributes and cursor from
// the shared display. The table tests assign a fresh Display and place the cursor before each
// case, so neither cells nor cursor carry over from the case before. The console's colours are
// separate state, which the commands change and the tests check as part of the result. Within the
// WRC test the commands run one after another on the same display, so the order of its steps
// matters.
class TextCommands : public CommandTest {};

TEST_F(TextCommands, XyMovesTheCursorByTheLowEightBitsAndIgnoresOffScreenPositions) {
  struct Case {
    const char* line;
    std::pair<int, int> cursor;
  };
  // Both numbers are reduced to 8 bits before the range test: 266 becomes 10 and is accepted,
  // while -1 becomes 255 and is ignored like 0, 81 and row 26. An ignored move leaves the cursor
  // at its starting place, (3,3).
  const Case cases[] = {
      {"XY(10,5)", {10, 5}}, {"XY( 80, 25)", {80, 25}}, {"XY(266,5)", {10, 5}}, {"XY(0,5)", {3, 3}},
      {"XY(81,5)", {3, 3}},  {"XY(10,26)", {3, 3}},     {"XY(-1,5)", {3, 3}},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(3, 3);
    run_line(run_xy, c.line);
    EXPECT_EQ(cursor(), c.cursor) << c.line;
    EXPECT_EQ(display.state().video_cells, DisplayState::fresh().video_cells) << c.line;
  }
}

TEST_F(TextCommands, ParameterMessages) {
  struct Case {
    void (*executor)(RunState&);
    const char* line;
    const char* message;
  };
  // A wrong count of numbers, a number that does not parse and a blank after a number all give the
  // same message. Blanks before a number are accepted, as "XY( 80, 25)" shows above.
  const Case cases[] = {
      {run_xy, "XY(5)", "Invalid XY Parameters"},           {run_xy, "XY(5,10 )", "Invalid XY Parameters"},
      {run_wrc, "WRC(1,2,3) x", "Invalid WRC Parameters"},   {run_wrcl, "WRCL(1,2,3,x) x", "Invalid WRCL Parameters"},
      {run_wc, "WC(1,2,3,4,5) x", "Invalid WC Parameters"},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(20, 7);
    console.console_set_background(4);
    run_line(c.executor, c.line);
    expect_message(c.message, 20, 7, c.line);
  }
}

TEST_F(TextCommands, AMissingParenthesisGivesTheParameterLineFirst) {
  display.go_to(20, 7);
  run_line(run_xy, "XY 5,5");
  // The first message has 17 characters and fills columns 20 to 36; its line end takes the second
  // message to column 1 of row 8.
  EXPECT_EQ(text_at(20, 36, 7), "Invalid Parameter");
  expect_message("Invalid XY Parameters", 1, 8, "XY 5,5");

  display = Display();
  display.go_to(1, 25);
  // The character moves the cursor to column 2, so the message starts behind it, and the scroll
  // carries both up to row 24.
  display.console_write_char('z', 0x07);
  run_line(run_wc, "WC(1,2,3,4 x");
  EXPECT_EQ(text_at(1, 18, 24), "zInvalid Parameter") << "the line end on row 25 scrolls";
  expect_message("Invalid WC Parameters", 1, 25, "WC on row 25");
}

TEST_F(TextCommands, WrWritesTheTextBetweenTheParenthesesAndALineEnd) {
  struct Case {
    const char* line;
    const char* text;
  };
  // The text runs from after the first "(" to before the first ")", so an inner "(" is kept and an
  // inner ")" ends it. Without "(" it starts at the command name itself; with ")" ahead of "(" it
  // is empty.
  const Case cases[] = {
      {"WR(Hello World)", "Hello World"}, {"WR(  spaced  )", "  spaced  "}, {"WR()", ""}, {"WR", ""},
      {"WR(a(b)c)", "a(b"},               {"WR)x(", ""},                    {"WR no open)", "WR no open"},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(5, 4);
    console.console_set_foreground(14);
    run_line(run_wr, c.line);
    const std::string text = c.text;
    // The range reaches one column past the text, so a ")" written by mistake would show. For
    // empty text it is column 5 alone.
    EXPECT_EQ(text_at(5, 4 + static_cast<int>(text.size()) + 1, 4), text + " ") << c.line;
    if (!text.empty()) {
      EXPECT_EQ(display.attribute_at(5, 4), 0x0E) << c.line;
    }
    EXPECT_EQ(cursor(), std::make_pair(1, 5)) << c.line;
    EXPECT_EQ(console.text_attribute(), 0x0E) << c.line;
  }

  display = Display();
  display.go_to(1, 25);
  run_line(run_wr, "WR(" + std::string(100, 'w') + ")");
  // Cut to 80: the 80th character scrolls at once and the line end once more.
  EXPECT_EQ(text_at(1, 80, 23), std::string(80, 'w'));
  EXPECT_EQ(text_at(1, 80, 24), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(1, 25));
}

TEST_F(TextCommands, WrcWritesFromItsPositionWrappingAndScrolling) {
  // The blank after ")" belongs to the text, which makes 10 characters in columns 41 to 50.
  // Background 1 and foreground 11 give the attribute 0x1B.
  run_line(run_wrc, "WRC(41,19,01,11) Text Line");
  EXPECT_EQ(text_at(41, 51, 19), " Text Line ");
  EXPECT_EQ(display.attribute_at(41, 19), 0x1B);
  EXPECT_EQ(display.attribute_at(50, 19), 0x1B);
  EXPECT_EQ(display.attribute_at(51, 19), 0x07);
  EXPECT_EQ(cursor(), std::make_pair(51, 19));
  EXPECT_EQ(console.text_attribute(), 0x1B);

  run_line(run_wrc, "WRC(41,20,01,11)Text");
  EXPECT_EQ(text_at(41, 44, 20), "Text");

  // Six characters fit in columns 75 to 80; the other four continue at column 1 of the next row.
  run_line(run_wrc, "WRC(75,10,0,7)0123456789");
  EXPECT_EQ(text_at(75, 80, 10), "012345");
  EXPECT_EQ(text_at(1, 5, 11), "6789 ");
  EXPECT_EQ(cursor(), std::make_pair(5, 11));

  // A marker on row 2 tells one scroll from none or two: it must end on row 1.
  display.go_to(1, 2);
  display.console_write_char('M', 0x07);
  run_line(run_wrc, "WRC(75,25,4,15)0123456789");
  EXPECT_EQ(display.char_at(1, 1), 'M') << "the write past column 80 of row 25 scrolled";
  EXPECT_EQ(text_at(75, 80, 24), "012345");
  EXPECT_EQ(text_at(1, 5, 25), "6789 ");
  EXPECT_EQ(display.attribute_at(10, 25), 0x4F) << "the new bottom row is blank in the write's colours";

  // With no text the command still moves the cursor and sets the colours, but the cell keeps its
  // old attribute.
  run_line(run_wrc, "WRC(10,5,1,14)");
  EXPECT_EQ(cursor(), std::make_pair(10, 5));
  EXPECT_EQ(console.text_attribute(), 0x1E);
  EXPECT_EQ(display.attribute_at(10, 5), 0x07);
}

TEST_F(TextCommands, TextCommandsKeepTheConsoleRulesForControlCodes) {
  // The backspace puts "c" over "b" in column 11, and the return sends "d" to column 1, not to the
  // command's own column 10.
  run_line(run_wrc, "WRC(10,5,0,7)ab\bc\rd");
  EXPECT_EQ(text_at(1, 12, 5), "d        ac ");
  EXPECT_EQ(cursor(), std::make_pair(2, 5));
}

TEST_F(TextCommands, WrclBlanksToColumn80WhenTheTextIsShorterThanTheRoom) {
  struct Case {
    int x;
    std::string text;
    bool accepted;
  };
  // The text must be shorter than the room, 81 - x. At x = 71 the room is 10, so 9 characters pass
  // and 10 are refused; at x = 81 the room is 0 and even empty text is refused. Accepted text
  // therefore never reaches column 80.
  const Case cases[] = {
      {70, " ab", true},
      {71, std::string(9, 'x'), true},
      {71, std::string(10, 'x'), false},
      {80, "", true},
      {80, "x", false},
      {81, "", false},
      {200, "x", false},
      {1, std::string(79, 'x'), true},
      {1, std::string(80, 'x'), false},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(30, 12);
    const std::string line = "WRCL(" + std::to_string(c.x) + ",5,1,14)" + c.text;
    run_line(run_wrcl, line);
    if (!c.accepted) {
      expect_message("Text is too long", 30, 12, line);
      EXPECT_EQ(text_at(1, 80, 5), std::string(80, ' ')) << line;
      continue;
    }
    const int end = c.x + static_cast<int>(c.text.size());
    EXPECT_EQ(text_at(c.x, end - 1, 5), c.text) << line;
    for (int x = c.x; x <= 80; ++x) {
      // The blanks past the text have foreground equal to background, 0x11, while the text has
      // 0x1E.
      EXPECT_EQ(display.attribute_at(x, 5), x < end ? 0x1E : 0x11) << line << " at column " << x;
    }
    EXPECT_EQ(display.attribute_at(c.x - 1, 5), 0x07) << line;
    EXPECT_EQ(text_at(1, 80, 6), std::string(80, ' ')) << line;
    // The cursor ends behind the text, not behind the blanked run, because the text is written
    // last.
    EXPECT_EQ(cursor(), std::make_pair(end, 5)) << line;
  }
}

TEST_F(TextCommands, WcCentresOnABarOfTheBackground) {
  struct Case {
    int x;
    std::string text;
    int bar_end;     // last column of the bar; 0 when the text is refused
    int text_start;  // where the text begins
  };
  // Each side gets half = (room - length) / 2 blanks, rounded down, with room = 81 - x. When room
  // - length is odd the bar stops one column short of 80: 27 characters at x = 1 give 26 + 27 + 26
  // = 79. Text as long as the room is refused.
  const Case cases[] = {
      {1, " This Text Line Is Centered", 79, 27},  // room 80, half 26
      {41, " 123456789", 80, 56},                 // room 40 (even), half 15
      {42, " 123456789", 79, 56},                 // room 39 (odd), half 14, column 80 not written
      {1, std::string(79, 'x'), 79, 1},           // half 0: unpadded
      {1, std::string(80, 'x'), 0, 0},
      {80, "", 79, 80},                           // nothing written
      {81, "", 0, 0},
      {300, "x", 0, 0},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(30, 12);
    const std::string line = "WC(" + std::to_string(c.x) + ",19,1,11)" + c.text;
    run_line(run_wc, line);
    if (c.bar_end == 0) {
      expect_message("Text cannot be centered - Text too long", 30, 12, line);
      EXPECT_EQ(text_at(1, 80, 19), std::string(80, ' ')) << line;
      continue;
    }
    const int text_end = c.text_start + static_cast<int>(c.text.size());
    EXPECT_EQ(text_at(c.text_start, text_end - 1, 19), c.text) << line;
    for (int x = 1; x <= 80; ++x) {
      const bool on_bar = x >= c.x && x <= c.bar_end;
      EXPECT_EQ(display.attribute_at(x, 19), on_bar ? 0x1B : 0x07) << line << " at column " << x;
      if (x < c.text_start || x >= text_end) {
        EXPECT_EQ(display.char_at(x, 19), ' ') << line << " at " << x;
      }
    }
    // A bar that fills column 80 wraps the cursor to the next row; otherwise it stands just past
    // the bar.
    EXPECT_EQ(cursor(), c.bar_end == 80 ? std::make_pair(1, 20) : std::make_pair(c.bar_end + 1, 19)) << line;
    EXPECT_EQ(console.text_attribute(), 0x1B) << line;
  }
}

TEST_F(TextCommands, WcFarLeftOfTheScreenWritesItsBarAtTheCursor) {
  // X = 0 gives room 81 and an off-screen position: write_at writes where the
  // cursor stands, 39 blanks, the text and 39 blanks.
  display.go_to(1, 10);
  run_line(run_wc, "WC(0,3,2,15) ab");
  EXPECT_EQ(display.attribute_at(1, 3), 0x07);
  EXPECT_EQ(text_at(40, 42, 10), " ab");
  EXPECT_EQ(display.attribute_at(1, 10), 0x2F);
  // The 81 characters fill row 10 and put their last blank here.
  EXPECT_EQ(display.attribute_at(1, 11), 0x2F);
  EXPECT_EQ(cursor(), std::make_pair(2, 11));
}

TEST_F(TextCommands, FarLeftXGivesAHugeRoomAndStillEnds) {
  // X = -32768: room 32849, computed without wrapping; the centring gives as many
  // blanks as a counted string holds, and the text falls beyond them. Column 32768
  // reduces to 0, so they go where the cursor stands.
  display.go_to(1, 10);
  run_line(run_wc, "WC(-32768,5,2,15) ab");
  // The 255 blanks fill rows 10 to 12 (240 cells) and 15 cells of row 13, so the cursor stops at
  // column 16.
  EXPECT_EQ(cursor(), std::make_pair(16, 13));
  EXPECT_EQ(display.attribute_at(1, 10), 0x2F);
  EXPECT_EQ(display.attribute_at(15, 13), 0x2F);
  EXPECT_EQ(display.attribute_at(16, 13), 0x07);
  // Blank rows prove that no part of "ab" was written.
  for (int row = 10; row <= 13; ++row) EXPECT_EQ(text_at(1, 80, row), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace korvel
