// BX, WS and WNS on a real console: the boxes of each mode, the windows' colours,
// and the messages of bad lists and corners.
#include "commands/box_commands.h"

#include "commands/command_test_fixture.h"

namespace korvel {
namespace {

// Drives the three executors through run_line and judges them by the characters, attributes and
// cursor left on the display. Lines within one test draw on the same display, so their rectangles
// are kept apart; the table of refused lines starts each case on a fresh one. Expected attributes
// hold the background in the high hex digit and the foreground in the low one.
class BoxCommands : public CommandTest {};

TEST_F(BoxCommands, BoxesOfEachModeInBackgroundThenForeground) {
  run_line(run_bx, "BX(05,16,15,19,00,15,1)");
  run_line(run_bx, "BX(30,16,40,19,04,15,2)");
  run_line(run_bx, "BX(55,16,65,19,01,11,6)");
  // In code page 437, 218 and 217 are the single-line top-left and bottom-right corners; 201 and
  // 186 below are double-line pieces.
  EXPECT_EQ(display.char_at(5, 16), 218);
  EXPECT_EQ(display.char_at(15, 19), 217);
  EXPECT_EQ(display.attribute_at(10, 16), 0x0F);
  EXPECT_EQ(display.char_at(30, 16), 201);
  EXPECT_EQ(display.char_at(40, 18), 186);
  // Background 4 and foreground 15 make 4 * 16 + 15 = 0x4F.
  EXPECT_EQ(display.attribute_at(40, 18), 0x4F);
  // Mode 6 draws its edge with character 6 itself.
  EXPECT_EQ(display.char_at(60, 19), 6);
  EXPECT_EQ(display.attribute_at(60, 19), 0x1B);
  EXPECT_FALSE(display.state().cursor_visible());
}

TEST_F(BoxCommands, WindowsTakeForegroundThenBackground) {
  run_line(run_wns, "WNS(45,16,65,19,07,04)");
  // A window's cells hold character 0, not a space.
  EXPECT_EQ(display.char_at(45, 16), 0);
  EXPECT_EQ(display.attribute_at(65, 19), 0x47);
  // Column 66 lies just past the right edge and keeps the default attribute, so no shadow was
  // drawn.
  EXPECT_EQ(display.attribute_at(66, 19), 0x07);

  run_line(run_ws, "WS(05,16,25,19,07,04,00,00,1)");
  EXPECT_EQ(display.attribute_at(5, 16), 0x47);
  EXPECT_EQ(display.attribute_at(3, 17), 0x00) << "a black shadow on the left";
  EXPECT_EQ(display.attribute_at(26, 17), 0x07);

  run_line(run_ws, "WS(05,3,25,6,07,04,01,14,2)");
  EXPECT_EQ(display.attribute_at(26, 4), 0x1E) << "the shadow pair is background then foreground";
  EXPECT_EQ(display.attribute_at(4, 4), 0x07);
  EXPECT_TRUE(display.state().cursor_visible()) << "windows leave the cursor as it was";
}

TEST_F(BoxCommands, MessagesForListsAndCorners) {
  struct Case {
    void (*executor)(RunState&);
    const char* line;
    const char* message;
  };
  // The parameter cases cover lists too short, too long and with a word for a number;
  // BX(-1,1,5,5,0,7,1) fails on its corners, since 5 is less than 65535.
  const Case cases[] = {
      {run_bx, "BX(20,5,10,8,0,7,1)", "Invalid BX Coordinates"},
      {run_bx, "BX(10,9,20,8,0,7,1)", "Invalid BX Coordinates"},
      {run_bx, "BX(-1,1,5,5,0,7,1)", "Invalid BX Coordinates"},
      {run_bx, "BX(1,2,3)", "Invalid BX Parameters"},
      {run_bx, "BX(1,2,3,4,0,7,1,8)", "Invalid BX Parameters"},
      {run_ws, "WS(20,5,10,8,7,4,0,8,1)", "Invalid WS Coordinates"},
      {run_ws, "WS(1,1,5,5,7,4,0,8)", "Invalid WS Parameters"},
      {run_wns, "WNS(5,-1,10,8,7,4)", "Invalid WNS Coordinates"},
      {run_wns, "WNS(5,1,10,8,7,x)", "Invalid WNS Parameters"},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(30, 12);
    console.console_set_background(2);
    run_line(c.executor, c.line);
    expect_message(c.message, 30, 12, c.line);
    for (int y = 1; y <= kScreenRows; ++y) {
      // Row 12 holds the message, so it is left out of the blank-row test.
      if (y == 12) continue;
      EXPECT_EQ(text_at(1, 80, y), std::string(80, ' ')) << c.line << ": nothing drawn on row " << y;
    }
    EXPECT_TRUE(display.state().cursor_visible()) << c.line;
  }
}

TEST_F(BoxCommands, AMissingParenthesisPutsTheMessageOnTheNextRow) {
  display.go_to(30, 12);
  run_line(run_bx, "BX(1,2,3,4,0,7,1");
  // The 17 characters fill columns 30 to 46 at the old cursor; the command's own message follows
  // at column 1 of row 13.
  EXPECT_EQ(text_at(30, 46, 12), "Invalid Parameter");
  expect_message("Invalid BX Parameters", 1, 13, "BX without ')'");
}

TEST_F(BoxCommands, ColumnMinusOnePassesAsColumn65535) {
  // -1 on both sides passes the corner test; the edge loops from 0 to 65534 then
  // draw the top and bottom rows right across the screen.
  run_line(run_bx, "BX(-1,1,-1,5,0,7,1)");
  EXPECT_EQ(text_at(1, 80, 1), std::string(80, static_cast<char>(196)));
  EXPECT_EQ(text_at(1, 80, 5), std::string(80, static_cast<char>(196)));
  // With both sides at column 65535, nothing shows on the rows between the edges.
  EXPECT_EQ(text_at(1, 80, 3), std::string(80, ' '));
}

}  // namespace
}  // namespace korvel
