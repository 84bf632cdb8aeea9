// The function list ("*") and the command-format page ("?") as the real program
// leaves them on the display.
#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "support/program.h"

namespace korvel::testing {
namespace {

class HelpPages : public ::testing::Test, public ProgramFixture {
 protected:
  Display show(const std::vector<std::string>& args) {
    const ProgramResult r = korvel(args);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    return Display(display());
  }
};

std::string text_at(const Display& d, int column, int row, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text.push_back(static_cast<char>(d.char_at(c, row)));
  return text;
}

void expect_text(const Display& d, int column, int row, const std::string& text) {
  EXPECT_EQ(text_at(d, column, row, static_cast<int>(text.size())), text) << "at " << column << "," << row;
}

void expect_cursor_shown_at_row_24(const Display& d) {
  EXPECT_EQ(d.state().cursor_column, 1);
  EXPECT_EQ(d.state().cursor_row, 24);
  EXPECT_TRUE(d.state().cursor_visible());
}

TEST_F(HelpPages, FunctionListBannersRulesAndEntries) {
  const Display d = show({"*"});
  // The centred banners keep their blanks in white on black.
  expect_text(d, 25, 1, "Korvel Version 1.01    Functions");
  EXPECT_EQ(d.attribute_at(1, 1), 0x0F);
  EXPECT_EQ(d.attribute_at(24, 1), 0x0F);
  expect_text(d, 31, 23, "Korvel Version 1.01");
  EXPECT_EQ(d.char_at(30, 23), ' ');
  for (int row : {2, 22}) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(d.char_at(column, row), 0xC4) << column << "," << row;
      ASSERT_EQ(d.attribute_at(column, row), 0x07) << column << "," << row;
    }
  }

  struct Entry {
    int column, row;
    std::string text;
  };
  const Entry entries[] = {
      {2, 4, "BX    =  Box Generator"},          {40, 4, "SC1   =  Save Screen 1 "},
      {2, 11, "DONE  =  CleanUp When Finished"},  {40, 13, "WFK   =  Wait For Specific key pressed"},
      {2, 12, "EC    =  Enable  Control Break"},  {40, 17, "WRCL  =  Clear & Write at coordinates"},
      {2, 20, "*     =  This Screen"},            {40, 20, "?     =  Show General/Individual Help"},
  };
  for (const Entry& e : entries) {
    expect_text(d, e.column, e.row, e.text);
    // The keyword, its padding and "=" in light cyan; the description in light grey.
    for (int c = e.column; c < e.column + 7; ++c) EXPECT_EQ(d.attribute_at(c, e.row), 0x0B) << e.text;
    for (int c = e.column + 7; c < e.column + static_cast<int>(e.text.size()); ++c) {
      EXPECT_EQ(d.attribute_at(c, e.row), 0x07) << e.text;
    }
  }
  expect_cursor_shown_at_row_24(d);
}

TEST_F(HelpPages, FunctionListIgnoresFurtherArguments) {
  const DisplayState plain = show({"*"}).state();
  set_display(DisplayState::fresh());
  EXPECT_EQ(show({"*", "BX", "whatever"}).state(), plain);
}

TEST_F(HelpPages, CommandFormatBackdropAndBanner) {
  const Display d = show({"?"});
  expect_text(d, 31, 1, "Korvel Version 1.01");
  EXPECT_EQ(d.attribute_at(30, 1), 0x0F);
  // Rows 2 to 24 shaded wherever window and shadow leave them; row 24 whole, and no
  // scroll moved the banner off row 1 or the shade onto row 25.
  for (int row = 2; row <= 24; ++row) {
    for (int column : {1, 4, 77, 80}) {
      ASSERT_EQ(d.char_at(column, row), 0xB0) << column << "," << row;
      ASSERT_EQ(d.attribute_at(column, row), 0x07) << column << "," << row;
    }
  }
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(d.char_at(column, 24), 0xB0) << column;
  EXPECT_EQ(d.char_at(1, 25), ' ');
  EXPECT_EQ(d.char_at(80, 25), ' ');
  expect_cursor_shown_at_row_24(d);
}

TEST_F(HelpPages, CommandFormatWindowAndItsLines) {
  const Display d = show({"?"});
  // The light grey window over 5..74 x 3..22, filled with code 0 where no text stands.
  EXPECT_EQ(d.char_at(5, 3), 0);
  EXPECT_EQ(d.attribute_at(5, 3), 0x70);
  EXPECT_EQ(d.char_at(74, 22), 0);
  EXPECT_EQ(d.attribute_at(74, 22), 0x70);
  // Its right shadow: the shade keeps its character in dark grey on black.
  for (int row = 4; row <= 23; ++row) {
    EXPECT_EQ(d.char_at(75, row), 0xB0) << row;
    EXPECT_EQ(d.attribute_at(75, row), 0x08) << row;
    EXPECT_EQ(d.attribute_at(76, row), 0x08) << row;
  }
  EXPECT_EQ(d.attribute_at(7, 23), 0x08);
  EXPECT_EQ(d.attribute_at(6, 23), 0x07);
  EXPECT_EQ(d.attribute_at(75, 3), 0x07);

  // Centred in 71 and in 70 columns from column 5.
  expect_text(d, 33, 4, "Command Format");
  EXPECT_EQ(d.attribute_at(33, 4), 0x70);
  expect_text(d, 29, 6, "KORVEL Option1 Option2");
  EXPECT_EQ(d.attribute_at(29, 6), 0x71);
  expect_text(d, 33, 19, "KORVEL ? WRCL");
  EXPECT_EQ(d.attribute_at(33, 19), 0x71);
  EXPECT_EQ(d.attribute_at(5, 19), 0x71) << "the centred blanks are written in blue on grey";

  // The red labels over the first twenty characters of the black lines.
  for (int row : {8, 13}) {
    for (int column = 7; column <= 26; ++column) EXPECT_EQ(d.attribute_at(column, row), 0x74) << column;
    EXPECT_EQ(d.attribute_at(27, row), 0x70);
    EXPECT_EQ(d.attribute_at(28, row), 0x70);
  }
  expect_text(d, 7, 8, "Option1 Values Are : BX  ");
  expect_text(d, 7, 13, "Option2 Values Are : [FileName.Ext]");
  expect_text(d, 7, 11, "                     WRC  WRCL  WNS  XY   ?");
  expect_text(d, 7, 21, "Korvel will display the format/Use of the WRCL function.");
  EXPECT_EQ(d.attribute_at(7, 21), 0x70);
}

}  // namespace
}  // namespace korvel::testing
