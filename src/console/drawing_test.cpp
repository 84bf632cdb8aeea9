// The drawing operations on a display in memory: boxes and their border sets,
// windows, shadows, and the messages of rejected ones.
#include "console/drawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/pc_console.h"

namespace korvel {
namespace {

using CellSet = std::set<std::pair<int, int>>;

// Both ends are included, and a range whose first number is greater than its last gives no cells.
CellSet cells(int first_column, int last_column, int first_row, int last_row) {
  CellSet set;
  for (int x = first_column; x <= last_column; ++x) {
    for (int y = first_row; y <= last_row; ++y) set.insert({x, y});
  }
  return set;
}

// The union counts a shared cell once, so the edges of a box can be added together although they
// overlap at the corners.
CellSet operator+(CellSet a, const CellSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The console works on `display`, which is declared first so that it exists when the console is
// built. Tests assign a new Display to the same object, and the console then draws on the fresh
// state. `registers` is the shared block that the drawing calls pass to the BIOS and keeps its
// values from call to call.
class Drawing : public ::testing::Test {
 protected:
  Display display;
  PcConsole console{display, nullptr, nullptr};
  VideoRegisters registers;

  // Letters everywhere in light grey, so a shadow that keeps its characters shows.
  void fill_with_letters() {
    for (int y = 1; y <= kScreenRows; ++y) {
      // Cells next to each other in a row or a column hold different letters, so a shadow that
      // stored the character of a neighbouring cell would be noticed.
      for (int x = 1; x <= kScreenColumns; ++x) put(x, y, static_cast<std::uint8_t>('a' + (x + y) % 26), 0x07);
    }
  }
  // Writes the cell buffer directly, so a control code is stored without being acted on and the
  // cursor stays put. A cell is two bytes, character then attribute, in row order: 30,12 is at (11
  // * 80 + 29) * 2 = 1818.
  void put(int x, int y, std::uint8_t code, std::uint8_t attribute) {
    const auto at = static_cast<std::size_t>(((y - 1) * kScreenColumns + x - 1) * 2);
    display.state().video_cells[at] = code;
    display.state().video_cells[at + 1] = attribute;
  }
  // Compares the characters and attributes of all cells with a saved state. A cell rewritten with
  // the same contents does not count as changed, so a test has to draw with a character or colour
  // that differs from what was there.
  CellSet changed_since(const DisplayState& before) const {
    CellSet changed;
    const Display old(before);
    for (int y = 1; y <= kScreenRows; ++y) {
      for (int x = 1; x <= kScreenColumns; ++x) {
        if (old.char_at(x, y) != display.char_at(x, y) || old.attribute_at(x, y) != display.attribute_at(x, y)) {
          changed.insert({x, y});
        }
      }
    }
    return changed;
  }
  std::pair<int, int> cursor() const { return {display.state().cursor_column, display.state().cursor_row}; }
};

// The mode picks its border set as a whole number, and only then do its low 8 bits become the
// character. 257 is therefore not the single line of mode 1 but character 1, and 65535 gives
// character 255.
TEST_F(Drawing, BorderSetsByModeAsAWhole16BitNumber) {
  struct Case {
    std::uint16_t mode;
    std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
  };
  const Case cases[] = {
      {1, 218, 191, 192, 217, 196, 179}, {2, 201, 187, 200, 188, 205, 186}, {3, 178, 178, 178, 178, 178, 178},
      {0, 0, 0, 0, 0, 0, 0},             {6, 6, 6, 6, 6, 6, 6},             {257, 1, 1, 1, 1, 1, 1},
      {258, 2, 2, 2, 2, 2, 2},           {65535, 255, 255, 255, 255, 255, 255},
  };
  for (const Case& c : cases) {
    display = Display();
    // Five columns by four rows is large enough for every edge to have cells between its corners
    // and for the box to have an inside.
    draw_box(console, registers, 10, 5, 14, 8, 1, 14, c.mode);
    EXPECT_EQ(display.char_at(10, 5), c.top_left) << c.mode;
    EXPECT_EQ(display.char_at(14, 5), c.top_right) << c.mode;
    EXPECT_EQ(display.char_at(10, 8), c.bottom_left) << c.mode;
    EXPECT_EQ(display.char_at(14, 8), c.bottom_right) << c.mode;
    EXPECT_EQ(display.char_at(12, 5), c.horizontal) << c.mode;
    EXPECT_EQ(display.char_at(12, 8), c.horizontal) << c.mode;
    EXPECT_EQ(display.char_at(10, 6), c.vertical) << c.mode;
    EXPECT_EQ(display.char_at(14, 7), c.vertical) << c.mode;
    EXPECT_EQ(display.attribute_at(14, 7), 0x1E) << c.mode;
    EXPECT_EQ(display.char_at(12, 6), ' ') << c.mode << ": the inside is not touched";
    EXPECT_EQ(display.attribute_at(12, 6), 0x07) << c.mode;
  }
}

// Written under the console rules, these codes would ring, step back, move down or return. Stored
// as characters they must fill exactly the outline. The box has the attribute of a fresh screen,
// so only the characters show the change.
TEST_F(Drawing, ControlCodesAsBordersAreStoredLikeAnyCharacter) {
  for (const std::uint16_t mode : std::vector<std::uint16_t>{7, 8, 10, 13}) {
    display = Display();
    display.go_to(40, 20);
    const DisplayState before = display.state();
    draw_box(console, registers, 10, 5, 14, 8, 0, 7, mode);
    EXPECT_EQ(changed_since(before), cells(10, 14, 5, 5) + cells(10, 14, 8, 8) + cells(10, 10, 5, 8) +
                                         cells(14, 14, 5, 8))
        << mode;
    EXPECT_EQ(display.char_at(10, 5), mode);
    EXPECT_EQ(display.char_at(14, 7), mode);
    // The last cell written is the right edge's at 14,7; the cursor stands one on.
    EXPECT_EQ(cursor(), std::make_pair(15, 7)) << mode;
    EXPECT_EQ(display.bells_since_paint(), 0) << mode;
    EXPECT_EQ(display.scrolls_since_paint(), 0) << mode;
  }
}

// Corners are stored top left, top right, bottom left, bottom right, and a later one replaces an
// earlier one on the same cell. One cell thus ends as 217, and a single row starts with 192 and
// not 218. The edge loops are empty where no cell lies between the corners: for x1 = x2 = 10 they
// would run from 11 to 9.
TEST_F(Drawing, SmallBoxes) {
  struct Case {
    const char* name;
    std::uint16_t x1, y1, x2, y2;
    std::vector<std::tuple<int, int, std::uint8_t>> drawn;  // every cell that changes
  };
  const Case cases[] = {
      {"one cell", 10, 5, 10, 5, {{10, 5, 217}}},
      {"one column", 10, 5, 10, 8, {{10, 5, 191}, {10, 6, 179}, {10, 7, 179}, {10, 8, 217}}},
      {"one row", 10, 5, 13, 5, {{10, 5, 192}, {11, 5, 196}, {12, 5, 196}, {13, 5, 217}}},
      {"x2 = x1 + 1", 10, 5, 11, 7,
       {{10, 5, 218}, {11, 5, 191}, {10, 6, 179}, {11, 6, 179}, {10, 7, 192}, {11, 7, 217}}},
      {"two cells in a row", 10, 5, 11, 5, {{10, 5, 192}, {11, 5, 217}}},
  };
  for (const Case& c : cases) {
    display = Display();
    const DisplayState before = display.state();
    draw_box(console, registers, c.x1, c.y1, c.x2, c.y2, 0, 7, 1);
    CellSet expected;
    for (const auto& [x, y, code] : c.drawn) {
      expected.insert({x, y});
      EXPECT_EQ(display.char_at(x, y), code) << c.name << " at " << x << "," << y;
    }
    EXPECT_EQ(changed_since(before), expected) << c.name;
  }
}

TEST_F(Drawing, BoxHidesTheCursorAndLeavesItsColoursSet) {
  draw_box(console, registers, 10, 5, 20, 8, 4, 15, 2);
  EXPECT_FALSE(display.state().cursor_visible());
  EXPECT_EQ(console.text_attribute(), 0x4F);
}

// The coordinates are checked before the cursor is hidden and the colours are set, so the message
// appears in the colours already in force. Its 23 characters fill columns 5 to 27, and the line
// end moves the cursor to row 8.
TEST_F(Drawing, RejectedBoxWritesItsLineAtTheCursorAndKeepsTheCursorShown) {
  display.go_to(5, 7);
  console.console_set_foreground(14);
  draw_box(console, registers, 20, 5, 10, 8, 0, 7, 1);
  EXPECT_EQ(display.char_at(5, 7), 'I');
  EXPECT_EQ(display.char_at(27, 7), 's');
  EXPECT_EQ(display.attribute_at(5, 7), 0x0E);
  EXPECT_EQ(cursor(), std::make_pair(1, 8));
  EXPECT_TRUE(display.state().cursor_visible());
}

// The two colours are passed in the opposite order to `draw_box`: 7 then 4 means grey on red,
// 0x47. Each row is one write from the left edge, so the cursor ends one column after the bottom
// right cell.
TEST_F(Drawing, WindowIsFilledWithCodeZeroInForegroundThenBackground) {
  const DisplayState before = display.state();
  draw_window(console, 45, 16, 65, 19, 7, 4);
  EXPECT_EQ(changed_since(before), cells(45, 65, 16, 19));
  EXPECT_EQ(display.char_at(45, 16), 0);
  EXPECT_EQ(display.attribute_at(65, 19), 0x47);
  EXPECT_EQ(cursor(), std::make_pair(66, 19));
  EXPECT_EQ(console.text_attribute(), 0x47);
  EXPECT_TRUE(display.state().cursor_visible());

  display = Display();
  draw_window(console, 3, 3, 3, 3, 15, 1);
  EXPECT_EQ(changed_since(DisplayState::fresh()), cells(3, 3, 3, 3));
  EXPECT_EQ(display.attribute_at(3, 3), 0x1F);
}

// The message has 27 characters with its trailing space, from column 10 to 36, and no line end, so
// the cursor stays on row 9 at column 37. The shadowed form must stop after it as well: going on
// to the shadow would leave 0x08 set instead of 0x0F.
TEST_F(Drawing, RejectedWindowsWriteAtTheirOwnCornerInWhiteOnBlack) {
  for (bool shadowed : {false, true}) {
    display = Display();
    if (shadowed) {
      draw_shadowed_window(console, registers, 10, 9, 20, 8, 7, 4, 0, 8, 2);
    } else {
      draw_window(console, 10, 9, 20, 8, 7, 4);
    }
    const std::string message = "Invalid Window Coordinates ";
    for (std::size_t i = 0; i < message.size(); ++i) {
      EXPECT_EQ(display.char_at(10 + static_cast<int>(i), 9), static_cast<std::uint8_t>(message[i]));
      EXPECT_EQ(display.attribute_at(10 + static_cast<int>(i), 9), 0x0F);
    }
    EXPECT_EQ(cursor(), std::make_pair(37, 9));
    EXPECT_EQ(console.text_attribute(), 0x0F);
  }
}

TEST_F(Drawing, RightShadowOfTheCommandFormatWindow) {
  fill_with_letters();
  const DisplayState before = display.state();
  draw_shadowed_window(console, registers, 5, 3, 74, 22, 0, 7, 0, 8, 2);
  const CellSet window = cells(5, 74, 3, 22);
  // The strip takes the two columns after 74, from one row below the top to one below the bottom;
  // the bottom row runs from 5 + 2 to 74 + 2. They share 75,23 and 76,23, which are recoloured
  // twice with no visible difference.
  const CellSet shadow = cells(75, 76, 4, 23) + cells(7, 76, 23, 23);
  EXPECT_EQ(changed_since(before), window + shadow);
  const Display old(before);
  for (const auto& [x, y] : window) {
    EXPECT_EQ(display.char_at(x, y), 0);
    EXPECT_EQ(display.attribute_at(x, y), 0x70);
  }
  for (const auto& [x, y] : shadow) {
    EXPECT_EQ(display.char_at(x, y), old.char_at(x, y)) << x << "," << y;
    EXPECT_EQ(display.attribute_at(x, y), 0x08) << x << "," << y;
  }
  // The bottom row is recoloured last and from left to right, so the cursor stands one column
  // after its last cell, 76.
  EXPECT_EQ(cursor(), std::make_pair(77, 23));
  EXPECT_EQ(console.text_attribute(), 0x08);
}

// On the left the strip covers columns 5 - 2 to 5 - 1, and the bottom row is shifted two columns
// left to 3 to 23. Black on black hides the letters, but the cells must still hold them.
TEST_F(Drawing, LeftShadowOfTheWsExample) {
  fill_with_letters();
  const DisplayState before = display.state();
  draw_shadowed_window(console, registers, 5, 16, 25, 19, 7, 4, 0, 0, 1);
  const CellSet window = cells(5, 25, 16, 19);
  const CellSet shadow = cells(3, 4, 17, 20) + cells(3, 23, 20, 20);
  EXPECT_EQ(changed_since(before), window + shadow);
  const Display old(before);
  for (const auto& [x, y] : window) EXPECT_EQ(display.attribute_at(x, y), 0x47);
  for (const auto& [x, y] : shadow) {
    EXPECT_EQ(display.char_at(x, y), old.char_at(x, y)) << x << "," << y;
    EXPECT_EQ(display.attribute_at(x, y), 0x00) << x << "," << y;
  }
  EXPECT_EQ(cursor(), std::make_pair(24, 20));
}

// The side is compared as a whole 16-bit number, so 257 does not count as 1 although its low 8
// bits are 1. Column 26 is just right of the window and column 4 just left of it.
TEST_F(Drawing, ShadowSidesOtherThanOneAreRight) {
  for (const std::uint16_t side : std::vector<std::uint16_t>{0, 2, 3, 257}) {
    display = Display();
    draw_shadowed_window(console, registers, 5, 16, 25, 19, 7, 4, 1, 14, side);
    EXPECT_EQ(display.attribute_at(26, 17), 0x1E) << side;
    EXPECT_EQ(display.attribute_at(4, 17), 0x07) << side;
  }
}

// The four codes lie in cells that the shadow covers: 22,22 in the strip, 15,25 and 16,25 in the
// bottom row, and 21,25 in both. Each is read and stored again in the shadow colours. Passing them
// through the console rules would scroll on the 10 and ring on the 7.
TEST_F(Drawing, ShadowOverControlCodesOnTheBottomRowKeepsThemWithoutScrolling) {
  fill_with_letters();
  put(15, 25, 10, 0x07);
  put(16, 25, 7, 0x07);
  put(21, 25, 13, 0x07);
  put(22, 22, 8, 0x07);
  const DisplayState before = display.state();
  draw_shadowed_window(console, registers, 10, 20, 20, 24, 7, 1, 0, 8, 2);
  EXPECT_EQ(changed_since(before), cells(10, 20, 20, 24) + cells(21, 22, 21, 25) + cells(12, 22, 25, 25));
  EXPECT_EQ(display.char_at(15, 25), 10);
  EXPECT_EQ(display.char_at(16, 25), 7);
  EXPECT_EQ(display.char_at(21, 25), 13);
  EXPECT_EQ(display.char_at(22, 22), 8);
  EXPECT_EQ(display.attribute_at(15, 25), 0x08);
  EXPECT_EQ(display.scrolls_since_paint(), 0);
  EXPECT_EQ(display.bells_since_paint(), 0);
}

// The BIOS answers with the attribute in the high byte and the character in the low byte of `ax`,
// so 0x4E and "Q" (0x51) give 0x4E51. The call also moves the cursor onto the cell, which the
// shadow drawing relies on to store the character back in place.
TEST_F(Drawing, ReadScreenCharUsesTheSharedRegisters) {
  put(30, 12, 'Q', 0x4E);
  registers.dx = 0x1234;
  EXPECT_EQ(read_screen_char(console, registers, 30, 12), 'Q');
  EXPECT_EQ(registers.ax, 0x4E51);
  EXPECT_EQ(registers.bx, 0);
  EXPECT_EQ(registers.dx, 0) << "every register is cleared before the call";
  EXPECT_EQ(cursor(), std::make_pair(30, 12));
}

// Rectangles and shadows reaching off the screen draw their on-screen cells, and
// nothing where the cursor happened to stand (40,12 here).
TEST_F(Drawing, OffScreenCellsAreSkipped) {
  enum Shape { kBox, kWindow, kLeftShadow, kRightShadow };
  struct Case {
    const char* name;
    Shape shape;
    std::uint16_t x1, y1, x2, y2;
    CellSet changed;
  };
  // The expected cells follow from 16-bit wrapping. With x1 = 1 the left strip would run from
  // 65535 to 0 and is empty, so there is no shadow at all; with x1 = 2 it runs from 0 to 1 and
  // leaves column 1. To the right of column 65535 the strip runs from 0 to 1, again column 1. For
  // a box with x1 = x2 = 0 the horizontal edges run from 1 to 65535 and cover the full row.
  const Case cases[] = {
      {"box with x2 = 0: edge loops 1 to 65535", kBox, 0, 5, 0, 10, cells(1, 80, 5, 5) + cells(1, 80, 10, 10)},
      {"box at column 65535", kBox, 65535, 5, 65535, 10, cells(1, 80, 5, 5) + cells(1, 80, 10, 10)},
      {"box from column 0", kBox, 0, 5, 10, 8, cells(1, 10, 5, 5) + cells(1, 10, 8, 8) + cells(10, 10, 5, 8)},
      {"box wider than the screen", kBox, 70, 3, 90, 6,
       cells(70, 80, 3, 3) + cells(70, 80, 6, 6) + cells(70, 70, 3, 6)},
      {"box wholly off", kBox, 0, 0, 65535, 65535, {}},
      {"box below the screen", kBox, 5, 26, 20, 30, {}},
      {"left shadow with x1 = 1", kLeftShadow, 1, 5, 10, 8, cells(1, 10, 5, 8)},
      {"left shadow with x1 = 2", kLeftShadow, 2, 5, 10, 8, cells(2, 10, 5, 8) + cells(1, 1, 6, 9) + cells(1, 8, 9, 9)},
      {"right shadow with x2 = 80", kRightShadow, 70, 5, 80, 8, cells(70, 80, 5, 8) + cells(72, 80, 9, 9)},
      {"right shadow with x2 = 79", kRightShadow, 70, 5, 79, 8,
       cells(70, 79, 5, 8) + cells(80, 80, 6, 9) + cells(72, 80, 9, 9)},
      {"shadow with y2 = 25", kRightShadow, 10, 20, 30, 25, cells(10, 30, 20, 25) + cells(31, 32, 21, 25)},
      {"right shadow of column 65535 wraps to column 1", kRightShadow, 65535, 5, 65535, 8, cells(1, 1, 6, 9)},
      {"window across every column", kWindow, 0, 3, 65535, 4, cells(1, 80, 3, 4)},
      {"window and shadow wholly off", kRightShadow, 0, 26, 65533, 65533, {}},
      {"left shadow wholly off", kLeftShadow, 3, 26, 65535, 65534, {}},
  };
  for (const Case& c : cases) {
    display = Display();
    fill_with_letters();
    display.go_to(40, 12);
    const DisplayState before = display.state();
    // The time limit guards the rule that a loop is cut to the screen before it runs.
    const auto start = std::chrono::steady_clock::now();
    switch (c.shape) {
      case kBox:
        draw_box(console, registers, c.x1, c.y1, c.x2, c.y2, 0, 14, 1);
        break;
      case kWindow:
        draw_window(console, c.x1, c.y1, c.x2, c.y2, 7, 4);
        break;
      case kLeftShadow:
      case kRightShadow:
        draw_shadowed_window(console, registers, c.x1, c.y1, c.x2, c.y2, 7, 4, 0, 8, c.shape == kLeftShadow ? 1 : 2);
        break;
    }
    // Iterating a loop to 65535 cell by cell would take far longer than this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << c.name;
    EXPECT_EQ(changed_since(before), c.changed) << c.name;
    // None of the cases draws the bottom right cell, the one place where storing a character
    // scrolls.
    EXPECT_EQ(display.scrolls_since_paint(), 0) << c.name;
  }
}

// The colours are set even when every cell is cut away: 0x1E from the box, then 0x2F from the
// shadow, which is set after the window's own 0x47.
TEST_F(Drawing, OffScreenDrawingStillLeavesItsColours) {
  draw_box(console, registers, 100, 100, 100, 100, 1, 14, 1);
  EXPECT_EQ(console.text_attribute(), 0x1E);
  draw_shadowed_window(console, registers, 100, 100, 100, 100, 7, 4, 2, 15, 2);
  EXPECT_EQ(console.text_attribute(), 0x2F);
  EXPECT_EQ(changed_since(DisplayState::fresh()), CellSet{});
}

// Writing at 80,25 moves the cursor past the end of the screen, so the screen scrolls at once and
// the cell just drawn ends up on row 24. The marker moves from row 3 to row 2, and the new bottom
// row is blank in the colours of the write.
TEST_F(Drawing, DrawingTheLastCellScrollsTheScreen) {
  put(1, 3, 'M', 0x07);
  draw_window(console, 80, 25, 80, 25, 14, 1);
  EXPECT_EQ(display.char_at(1, 2), 'M');
  EXPECT_EQ(display.char_at(80, 24), 0);
  EXPECT_EQ(display.attribute_at(80, 24), 0x1E);
  EXPECT_EQ(display.char_at(80, 25), ' ');
  EXPECT_EQ(display.attribute_at(80, 25), 0x1E);
  EXPECT_EQ(cursor(), std::make_pair(1, 25));

  // A box of one cell writes its four corners there, each scrolling what came before.
  draw_box(console, registers, 80, 25, 80, 25, 1, 14, 1);
  // One scroll comes from the window and four from the corners; the edges add none, as their loops
  // are empty. Each later corner lifts the earlier cells one row, so the window's code 0 has risen
  // from row 24 to row 20 and the last corner, 217, is on row 24.
  EXPECT_EQ(display.scrolls_since_paint(), 5);
  EXPECT_EQ(display.char_at(80, 20), 0);
  EXPECT_EQ(display.char_at(80, 21), 218);
  EXPECT_EQ(display.char_at(80, 22), 191);
  EXPECT_EQ(display.char_at(80, 23), 192);
  EXPECT_EQ(display.char_at(80, 24), 217);
}

}  // namespace
}  // namespace korvel
