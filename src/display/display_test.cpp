// The display's own rules: the fresh display, writing, wrapping, scrolling, control
// codes, and placing the cursor and cells.
#include "display/display.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

void write(Display& display, std::string_view text, std::uint8_t attribute = 0x1E) {
  for (char c : text) display.console_write_char(static_cast<std::uint8_t>(c), attribute);
}

TEST(Display, FreshDisplay) {
  const Display display;
  const DisplayState& s = display.state();
  EXPECT_EQ(display.char_at(1, 1), ' ');
  EXPECT_EQ(display.attribute_at(80, 25), 0x07);
  EXPECT_EQ(s.cursor_column, 1);
  EXPECT_EQ(s.cursor_row, 1);
  EXPECT_EQ(s.cursor_start, 0x06);
  EXPECT_EQ(s.cursor_end, 0x07);
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.video_mode, 3);
  EXPECT_TRUE(s.break_check);
  EXPECT_EQ(s.pending_key_count, 0);
}

TEST(Display, WritesWrapAtColumn80) {
  Display display;
  display.go_to(78, 3);
  write(display, "abcd");
  EXPECT_EQ(display.char_at(78, 3), 'a');
  EXPECT_EQ(display.char_at(80, 3), 'c');
  EXPECT_EQ(display.char_at(1, 4), 'd');
  EXPECT_EQ(display.attribute_at(1, 4), 0x1E);
  EXPECT_EQ(display.state().cursor_column, 2);
  EXPECT_EQ(display.state().cursor_row, 4);
}

TEST(Display, ScrollsTheMomentTheCursorPassesTheLastCell) {
  Display display;
  display.go_to(1, 2);
  write(display, "top");
  display.go_to(80, 25);
  write(display, "Z", 0x4F);
  // The scroll happened at once: row 2 moved to row 1, the new bottom row is blank
  // in the writing attribute, and the cursor stands at its start.
  EXPECT_EQ(display.char_at(1, 1), 't');
  EXPECT_EQ(display.char_at(80, 24), 'Z');
  EXPECT_EQ(display.char_at(1, 25), ' ');
  EXPECT_EQ(display.attribute_at(40, 25), 0x4F);
  EXPECT_EQ(display.state().cursor_column, 1);
  EXPECT_EQ(display.state().cursor_row, 25);
  EXPECT_EQ(display.scrolls_since_paint(), 1);
}

TEST(Display, ControlCodes) {
  Display display;
  display.go_to(5, 25);
  write(display, "\a");
  EXPECT_EQ(display.bells_since_paint(), 1);
  EXPECT_EQ(display.char_at(5, 25), ' ');
  write(display, "\b\b\b\b\b\b");
  EXPECT_EQ(display.state().cursor_column, 1);
  write(display, "ab\r");
  EXPECT_EQ(display.state().cursor_column, 1);
  write(display, "\n");  // down from row 25 scrolls, the column stays
  EXPECT_EQ(display.state().cursor_row, 25);
  EXPECT_EQ(display.char_at(1, 24), 'a');
  EXPECT_EQ(display.scrolls_since_paint(), 1);
  write(display, std::string_view("\0\x1a", 2));
  EXPECT_EQ(display.char_at(1, 25), 0);
  EXPECT_EQ(display.char_at(2, 25), 26);
}

TEST(Display, StoreCharKeepsControlCodesAsCharacters) {
  Display display;
  display.go_to(10, 10);
  for (int code : {7, 8, 10, 13}) display.store_char(static_cast<std::uint8_t>(code), 0x07);
  EXPECT_EQ(display.char_at(10, 10), 7);
  EXPECT_EQ(display.char_at(13, 10), 13);
  EXPECT_EQ(display.state().cursor_column, 14);
  EXPECT_EQ(display.bells_since_paint(), 0);
}

// A text written or stored in one go leaves the display as its characters do one
// by one: the cells, their written marks, the cursor, the scrolls and the bells,
// from every place a run can begin (mid-row, the last column, the last cell) and
// with the codes that act among the others.
TEST(Display, TextsInOneGoAsCharacterByCharacter) {
  const std::string long_text(170, 'x');
  const std::string texts[] = {"Hello", "ab\r\ncd", "\a\bx\ty\n\n", long_text,
                               std::string("\0\x01\xFF z", 4) + long_text};
  const int places[][2] = {{1, 1}, {40, 12}, {79, 7}, {80, 7}, {78, 25}, {80, 25}};
  for (const std::string& text : texts) {
    for (const auto& place : places) {
      for (const bool storing : {false, true}) {
        Display together, one_by_one;
        for (Display* display : {&together, &one_by_one}) {
          display->clear(0x07);
          display->go_to(3, 25);
          display->console_write_char('!', 0x07);  // something that a scroll moves up
          display->forget_paint_events();
          display->go_to(place[0], place[1]);
        }
        if (storing) {
          together.store_text(text, 0x1E);
          for (char c : text) one_by_one.store_char(static_cast<std::uint8_t>(c), 0x1E);
        } else {
          together.console_write_text(text, 0x1E);
          write(one_by_one, text);
        }
        std::string what = text.substr(0, 12);
        what.append(" at ").append(std::to_string(place[0])).append(",").append(std::to_string(place[1]));
        what.append(storing ? " stored" : " written");
        EXPECT_EQ(together.state(), one_by_one.state()) << what;
        EXPECT_EQ(together.scrolls_since_paint(), one_by_one.scrolls_since_paint()) << what;
        EXPECT_EQ(together.bells_since_paint(), one_by_one.bells_since_paint()) << what;
        for (std::size_t cell = 0; cell < kScreenColumns * kScreenRows; ++cell) {
          ASSERT_EQ(together.written_since_paint(cell), one_by_one.written_since_paint(cell)) << what << " cell " << cell;
        }
      }
    }
  }
}

TEST(Display, GoToOffTheScreenIsIgnored) {
  Display display;
  display.go_to(10, 5);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
    display.go_to(column, row);
    EXPECT_EQ(display.state().cursor_column, 10);
    EXPECT_EQ(display.state().cursor_row, 5);
  }
}

// Cells put along a row stop at column 80, leave the cursor alone and never
// scroll, even on the last cell of the screen.
TEST(Display, PutCellsAlongARow) {
  Display display;
  display.go_to(10, 5);
  display.put_cells(78, 25, "ab\x07\ncd", 0x1E);
  EXPECT_EQ(display.char_at(78, 25), 'a');
  EXPECT_EQ(display.char_at(79, 25), 'b');
  EXPECT_EQ(display.char_at(80, 25), 7) << "every code stored";
  EXPECT_EQ(display.attribute_at(80, 25), 0x1E);
  EXPECT_EQ(display.char_at(1, 1), ' ');
  EXPECT_EQ(display.scrolls_since_paint(), 0);
  EXPECT_EQ(display.bells_since_paint(), 0);
  EXPECT_TRUE(display.written_since_paint(24 * kScreenColumns + 79));
  EXPECT_EQ(display.state().cursor_column, 10);
  EXPECT_EQ(display.state().cursor_row, 5);
  display.put_cells(1, 26, "x", 0x07);
  display.put_cells(81, 1, "x", 0x07);
  EXPECT_EQ(display.char_at(1, 25), ' ');
}

// The cells written since the last paint, 0-based: each stored character, a whole
// clear, and across a scroll the written cells move up with their rows.
TEST(Display, WrittenCellsSincePaint) {
  auto cell = [](int column, int row) { return static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1); };
  Display display;
  display.go_to(5, 3);
  write(display, "ab\r\n");
  EXPECT_TRUE(display.written_since_paint(cell(5, 3)));
  EXPECT_TRUE(display.written_since_paint(cell(6, 3)));
  EXPECT_FALSE(display.written_since_paint(cell(7, 3))) << "moving the cursor writes nothing";
  EXPECT_FALSE(display.written_since_paint(cell(1, 4)));

  display.go_to(80, 25);
  write(display, "z");
  EXPECT_TRUE(display.written_since_paint(cell(5, 2))) << "moved up with its row";
  EXPECT_FALSE(display.written_since_paint(cell(5, 3)));
  EXPECT_TRUE(display.written_since_paint(cell(80, 24)));
  EXPECT_TRUE(display.written_since_paint(cell(1, 25))) << "the new bottom row is written";

  display.forget_paint_events();
  EXPECT_FALSE(display.written_since_paint(cell(5, 2)));
  display.clear(0x07);
  EXPECT_TRUE(display.written_since_paint(cell(80, 25)));
  display.forget_paint_events();
  display.mark_all_written();
  EXPECT_TRUE(display.written_since_paint(cell(40, 12)));
}

TEST(Display, BiosVideoFunctions) {
  Display display;
  display.go_to(3, 4);
  display.console_write_char('Q', 0x5A);
  display.go_to(3, 4);
  VideoRegisters r;
  r.ax = 0x0800;
  r.bx = 0x1234;
  display.bios_call(r);
  EXPECT_EQ(r.al(), 'Q');
  EXPECT_EQ(r.ah(), 0x5A);
  r = {};
  r.ax = 0x0100;
  r.cx = 0x2000;
  display.bios_call(r);
  EXPECT_FALSE(display.state().cursor_visible());
  // Function 03h reads the cursor's shape and place (0-based row and column).
  r = {};
  r.ax = 0x0300;
  display.bios_call(r);
  EXPECT_EQ(r.cx, 0x2000);
  EXPECT_EQ(r.dx, 0x0302);
  r = {};
  r.ax = 0x0F00;
  r.bx = 0xFFFF;
  display.bios_call(r);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(r.ah(), 80);
  EXPECT_EQ(r.bh(), 0);
  VideoRegisters other;
  other.ax = 0x0E41;
  other.cx = 7;
  const VideoRegisters before = other;
  display.bios_call(other);
  EXPECT_EQ(other.ax, before.ax);
  EXPECT_EQ(other.cx, before.cx);
}

}  // namespace
}  // namespace korvel
