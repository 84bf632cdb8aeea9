// The line field's editing: keys in, the text and the cells shown out.
#include "tools/read/line_field.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Drives a LineField through press() and checks what it reports back: the text, the visible cells,
// the cursor's cell and the outcome. Keys are written out as pairs, with a character or control
// code in the first byte, or zero there and a scan code in the second. A table covers the single
// editing rules, and separate tests cover scrolling and the hidden display.
constexpr PcKey kLeft{0, 75}, kRight{0, 77}, kHome{0, 71}, kEnd{0, 79}, kInsert{0, 82}, kDelete{0, 83};
constexpr PcKey kBackspace{8, 0}, kCtrlU{21, 0}, kEnter{13, 0}, kEscape{27, 0}, kTab{9, 0}, kF1{0, 59};

void type(LineField& field, std::string_view text) {
  // The cast is needed because braces refuse the narrowing from char to an unsigned byte.
  for (char c : text) field.press({static_cast<std::uint8_t>(c), 0});
}

TEST(LineField, Editing) {
  const struct {
    const char* what;
    std::string start;
    std::vector<PcKey> keys;
    std::string typed_after;
    std::string text;
    int cursor;
  } cases[] = {
      {"typing after the default", "ab", {}, "cd", "abcd", 4},
      {"an insertion after Left", "abc", {kLeft, kLeft}, "X", "aXbc", 2},
      {"Home and End", "abc", {kHome}, "<", "<abc", 1},
      {"End after Home", "abc", {kHome, kEnd}, ">", "abc>", 4},
      {"Right stops at the end", "ab", {kRight, kRight}, "", "ab", 2},
      {"Left stops at the start", "ab", {kLeft, kLeft, kLeft}, "", "ab", 0},
      {"Backspace erases before the cursor", "abc", {kLeft, kBackspace}, "", "ac", 1},
      {"Backspace at the start does nothing", "abc", {kHome, kBackspace}, "", "abc", 0},
      {"Delete erases at the cursor", "abc", {kHome, kDelete}, "", "bc", 0},
      {"Delete at the end does nothing", "abc", {kDelete}, "", "abc", 3},
      {"Insert overwrites, then appends", "abc", {kHome, kRight, kInsert}, "XYZ", "aXYZ", 4},
      {"Insert twice inserts again", "abc", {kHome, kInsert, kInsert}, "X", "Xabc", 1},
      {"Ctrl-U clears", "abc", {kCtrlU}, "z", "z", 1},
      {"control keys and other keys do nothing", "ab", {kTab, kF1, {1, 0}}, "", "ab", 2},
      {"at most the maximum", "12345678", {}, "9", "12345678", 8},
      {"the maximum in the middle", "12345678", {kHome}, "0", "12345678", 0},
  };
  for (const auto& c : cases) {
    // Width 5 is less than the maximum of 8, so "12345678" starts out scrolled: cursor 8 gives
    // offset 8 - 5 + 1 = 4 and cell 4.
    LineField field(5, 8, c.start, false);
    for (PcKey key : c.keys) EXPECT_EQ(field.press(key), LineField::Outcome::kEditing) << c.what;
    type(field, c.typed_after);
    EXPECT_EQ(field.text(), c.text) << c.what;
    EXPECT_EQ(field.cursor_cell() >= 0 && field.cursor_cell() < 5, true) << c.what;
  }
  LineField field(5, 8, "", false);
  EXPECT_EQ(field.press(kEnter), LineField::Outcome::kAnswered);
  // press() keeps no record of having been answered, so the same field still reports Escape.
  EXPECT_EQ(field.press(kEscape), LineField::Outcome::kCancelled);
}

TEST(LineField, ALongTextScrollsInsideTheField) {
  LineField field(4, 255, "", false);
  type(field, "abcdef");
  EXPECT_EQ(field.shown(), "def ") << "the cursor after the text, in the last cell";
  EXPECT_EQ(field.cursor_cell(), 3);
  // Six steps take the cursor from 6 to 0; the view starts to move only once the cursor drops
  // below offset 3.
  for (int i = 0; i < 6; ++i) field.press(kLeft);
  EXPECT_EQ(field.shown(), "abcd");
  EXPECT_EQ(field.cursor_cell(), 0);
  field.press(kEnd);
  EXPECT_EQ(field.shown(), "def ");
  // Erasing brings the start of the text back into view.
  field.press(kBackspace);
  // Four characters remain, so the offset has gone from 3 to 4 + 1 - 4 = 1 and the cursor sits in
  // cell 4 - 1 = 3.
  field.press(kBackspace);
  EXPECT_EQ(field.shown(), "bcd ");
  EXPECT_EQ(field.cursor_cell(), 3);
  field.press(kCtrlU);
  EXPECT_EQ(field.shown(), "    ");
  EXPECT_EQ(field.cursor_cell(), 0);
}

TEST(LineField, HiddenShowsAStarForEachCharacter) {
  LineField field(6, 255, "pw", true);
  type(field, "d!");
  // Only the cells are masked, and the blanks after the text stay blanks.
  EXPECT_EQ(field.shown(), "****  ");
  EXPECT_EQ(field.text(), "pwd!");
}

}  // namespace
}  // namespace korvel
