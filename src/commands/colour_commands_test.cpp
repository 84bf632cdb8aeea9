// CL, SB and SF on a real console: the colour each takes from its number, and the
// message of a number that cannot be read.
#include "commands/colour_commands.h"

#include <vector>

#include "commands/command_test_fixture.h"

namespace korvel {
namespace {

// Command lines go through the executors, and the tests then compare the cells, the cursor or the
// attribute byte left behind. The table tests put a new display in place for each case, so that no
// case sees cells written by the one before. An attribute byte holds blinking in its top bit, the
// background in the next three and the foreground in the low four: 0xCE is blinking yellow on red.
class ColourCommands : public CommandTest {};

// The foreground E comes from the cell under the cursor, and the number gives the other digit: 9 &
// 7 is 1, -1 has the low byte 255 and so gives 7, 256 has the low byte 0, and $0C is 12, which
// gives 4.
TEST_F(ColourCommands, ClearTakesTheLowThreeBitsOfTheLowByteAsBackground) {
  struct Case {
    const char* line;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {"CL(1)", 0x1E}, {"CL(9)", 0x1E}, {"CL(-1)", 0x7E}, {"CL(256)", 0x0E}, {"CL( 3)", 0x3E}, {"CL($0C)", 0x4E},
  };
  for (const Case& c : cases) {
    // The run starts with the attribute under the cursor: yellow on black.
    display = Display();
    display.go_to(30, 10);
    display.console_write_char('x', 0x0E);
    // Writing the x moved the cursor on, so it has to go back onto the yellow cell before the
    // console and the run are built.
    display.go_to(30, 10);
    PcConsole fresh_console(display, nullptr, nullptr);
    RunState fresh_run(fresh_console);
    fresh_run.command_line = c.line;
    run_cl(fresh_run);
    for (int y = 1; y <= kScreenRows; ++y) {
      for (int x = 1; x <= kScreenColumns; ++x) {
        ASSERT_EQ(display.char_at(x, y), ' ') << c.line;
        ASSERT_EQ(display.attribute_at(x, y), c.attribute) << c.line << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(cursor(), std::make_pair(1, 1)) << c.line;
  }
}

// A foreground whose low byte is above 15 blinks in the colour of its low four bits: 40 gives 8
// with the blink bit, 0x88. A later SF clears the blinking, while SB keeps it, so SF(30) then
// SB(4) gives 0x80 + 0x40 + 0x0E.
TEST_F(ColourCommands, ForegroundAndBackgroundOfLaterOutput) {
  struct Case {
    std::vector<const char*> lines;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {{"SF(14)"}, 0x0E},          {{"SF(30)"}, 0x8E},          {{"SF(40)"}, 0x88},
      {{"SF(31)"}, 0x8F},          {{"SF(16)"}, 0x80},          {{"SF(256)"}, 0x00},
      {{"SF(30)", "SF(2)"}, 0x02}, {{"SB(9)"}, 0x17},           {{"SB(15)"}, 0x77},
      {{"SB(-1)"}, 0x77},          {{"SF(30)", "SB(4)"}, 0xCE}, {{"SF(14)", "CL(1)"}, 0x1E},
      {{"SB(4)", "CL(1)"}, 0x17},
  };
  for (const Case& c : cases) {
    display = Display();
    // The console outlives each case, so its colours are put back by hand; a new display alone
    // would not reset them.
    console.console_set_foreground(7);
    console.console_set_background(0);
    for (const char* line : c.lines) {
      run.command_line = line;
      switch (line[1]) {
        case 'F':
          run_sf(run);
          break;
        case 'B':
          run_sb(run);
          break;
        default:
          run_cl(run);
      }
    }
    EXPECT_EQ(console.text_attribute(), c.attribute) << c.lines.back();
    console.console_write(TextString("Hi"));
    EXPECT_EQ(display.attribute_at(1, 1), c.attribute) << c.lines.back();
  }
}

TEST_F(ColourCommands, ColourSettersChangeNothingOnTheScreen) {
  run_line(run_sb, "SB(2)");
  run_line(run_sf, "SF(2)");
  EXPECT_EQ(display.state(), DisplayState::fresh());
}

TEST_F(ColourCommands, UnreadableNumbersWriteTheMessageAtTheCursor) {
  struct Case {
    void (*executor)(RunState&);
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {run_cl, "CL", "Invalid CL Parameters"},    {run_cl, "CL()", "Invalid CL Parameters"},
      {run_cl, "CL( )", "Invalid CL Parameters"}, {run_cl, "CL(x)", "Invalid CL Parameters"},
      {run_cl, "CL(1,2)", "Invalid CL Parameters"}, {run_cl, "CL(3 )", "Invalid CL Parameters"},
      {run_cl, "CL 3)", "Invalid CL Parameters"}, {run_sb, "SB 3)", "Invalid SB Parameters"},
      {run_sb, "SB(", "Invalid SB Parameters"},   {run_sf, "SF(x)", "Invalid SF Parameters"},
  };
  for (const Case& c : cases) {
    display = Display();
    display.go_to(10, 5);
    // Yellow on blue differs from the message's own colours, so a message written in the current
    // colours would fail.
    console.console_set_foreground(14);
    console.console_set_background(1);
    run_line(c.executor, c.line);
    expect_message(c.message, 10, 5, c.line);
    // Nothing else changed: no line before the message, no clear.
    EXPECT_EQ(display.attribute_at(1, 1), 0x07) << c.line;
    EXPECT_EQ(text_at(1, 80, 4), std::string(80, ' ')) << c.line;
    EXPECT_EQ(text_at(1, 80, 6), std::string(80, ' ')) << c.line;
  }
}

}  // namespace
}  // namespace korvel
