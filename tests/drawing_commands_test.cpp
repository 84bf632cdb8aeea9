// The screen-painting commands through the real korvel binary: from the command
// line and in scripts, on a display file that carries the screen from call to call.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/program.h"

namespace korvel::testing {
namespace {

class DrawingCommands : public ::testing::Test, public ProgramFixture {
 protected:
  std::uint8_t attribute_at(int x, int y) const {
    return display().video_cells[static_cast<std::size_t>(((y - 1) * 80 + x - 1) * 2 + 1)];
  }
};

TEST_F(DrawingCommands, BoxFromTheCommandLineLeavesTheCursorShownAtTheEnd) {
  const ProgramResult r = korvel({"BX(05,16,15,19,00,15,1)"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(row_text(16).substr(4, 11), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(attribute_at(5, 16), 0x0F);
  EXPECT_TRUE(display().cursor_visible()) << "the exit steps show the cursor that the box hid";
}

TEST_F(DrawingCommands, ArgumentsAreJoinedIntoTheTextLine) {
  korvel({"WC(01,19,01,11)", "This", "Text", "Line", "Is", "Centered"});
  EXPECT_EQ(row_text(19), std::string(27, ' ') + "This Text Line Is Centered" + std::string(27, ' '));
  EXPECT_EQ(attribute_at(1, 19), 0x1B);
  EXPECT_EQ(attribute_at(79, 19), 0x1B);
  EXPECT_EQ(attribute_at(80, 19), 0x07);
}

TEST_F(DrawingCommands, ColoursCarryOverToLaterLinesOfAScript) {
  script("SF(14)\r\nWR(Hello)\r\nSB(1)\r\nSF(30)\r\nWR(Blink)\r\nSF(x)\r\nWR(Grey)\r\n");
  EXPECT_EQ(trimmed_row(1), "Hello");
  EXPECT_EQ(attribute_at(1, 1), 0x0E);
  EXPECT_EQ(trimmed_row(2), "Blink");
  EXPECT_EQ(attribute_at(1, 2), 0x9E);
  // The message stays without a line end, and its light grey on black stays set.
  EXPECT_EQ(trimmed_row(3), "Invalid SF ParametersGrey");
  EXPECT_EQ(attribute_at(22, 3), 0x07);
}

TEST_F(DrawingCommands, ATwoLetterKeywordWithoutParenthesesNeedsTwoSpaces) {
  // From the command line the words are joined with one space, so "XY 5,5" runs nothing.
  korvel({"XY", "5,5"});
  EXPECT_EQ(display(), DisplayState::fresh());

  script("XY  5,5\nXY 5,5\n");
  EXPECT_EQ(trimmed_row(1), "Invalid Parameter");
  EXPECT_EQ(trimmed_row(2), "Invalid XY Parameters");
  EXPECT_EQ(trimmed_row(3), "");
}

TEST_F(DrawingCommands, AShadowKeepsWhatAnEarlierCallWrote) {
  korvel({"WRC(20,12,0,14)", "under", "the", "shadow"});
  korvel({"WS(05,3,25,11,07,04,00,08,2)"});
  EXPECT_EQ(row_text(12).substr(19, 17), " under the shadow");
  // The shadow's bottom row covers columns 7 to 27 of row 12.
  EXPECT_EQ(attribute_at(21, 12), 0x08) << "recoloured in dark grey on black";
  EXPECT_EQ(attribute_at(27, 12), 0x08);
  EXPECT_EQ(attribute_at(28, 12), 0x0E) << "beyond the shadow the text keeps its colours";
  EXPECT_EQ(attribute_at(5, 3), 0x47);
}

TEST_F(DrawingCommands, OffScreenRectanglesDrawOnlyTheirOnScreenCells) {
  korvel({"XY(40,12)"});
  korvel({"BX(0,5,0,10,0,7,1)"});
  EXPECT_EQ(row_text(5), std::string(80, '\xC4'));
  EXPECT_EQ(row_text(10), std::string(80, '\xC4'));
  EXPECT_EQ(trimmed_row(12), "") << "nothing at the cursor's position";
  korvel({"WS(1,20,30,25,7,4,0,8,1)"});
  EXPECT_EQ(attribute_at(30, 25), 0x47);
  EXPECT_EQ(display().cursor_row, 25) << "the left shadow with x1 = 1 draws nothing";
}

// The demo's screen: no message, every character in a colour other than its
// background, a menu window that stands out from the blue screen with its
// shadow whole, and shadows that fall across text.
TEST_F(DrawingCommands, TheExampleScriptIsReadable) {
  std::ifstream in(KORVEL_EXAMPLES "/demo.krv", std::ios::binary);
  std::stringstream demo;
  demo << in.rdbuf();
  ASSERT_FALSE(demo.str().empty());
  set_env("KORVEL_SOUND", "off");
  const ProgramResult r = script(demo.str());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row).find("Invalid"), std::string::npos) << row;
  EXPECT_EQ(attribute_at(1, 1), 0x30) << "a title bar";
  EXPECT_EQ(attribute_at(40, 25), 0x17) << "cleared in blue";
  int shadowed_text = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = row_text(row);
    for (int column = 1; column <= 80; ++column) {
      const auto code = static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 1)]);
      const std::uint8_t attribute = attribute_at(column, row);
      if (code == 0 || code == ' ' || code == 255) continue;
      EXPECT_NE(attribute & 0x0F, (attribute >> 4) & 0x07) << "unreadable at " << column << "," << row;
      if (attribute == 0x08) ++shadowed_text;
    }
  }
  EXPECT_GE(shadowed_text, 40) << "characters darkened by a shadow";
  // The menu: a light grey window under a red title bar, its shadow from the row
  // below the title down to the row below the window.
  EXPECT_EQ(attribute_at(40, 21), 0x70);
  EXPECT_EQ(attribute_at(40, 19), 0x4F);
  for (int row = 20; row <= 24; ++row) EXPECT_EQ(attribute_at(69, row), 0x08) << "menu shadow, row " << row;
}

}  // namespace
}  // namespace korvel
