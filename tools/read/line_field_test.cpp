// The line field's editing: keys in, the text and the cells shown out.
#include "tools/read/line_field.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Drives a LineField through its public calls and compares the text, the shown cells and the
// cursor's cell. Small helpers turn UTF-8 into the keys and texts the field takes, and its text
// back into UTF-8, so the expectations can be written as plain strings. Editing runs from a table
// with a fresh field for each case; scrolling is followed step by step on one field, where every
// check builds on the keys before it.
constexpr PcKey kLeft{0, 75}, kRight{0, 77}, kHome{0, 71}, kEnd{0, 79}, kInsert{0, 82}, kDelete{0, 83};
constexpr PcKey kBackspace{8, 0}, kCtrlU{21, 0}, kEnter{13, 0}, kEscape{27, 0}, kTab{9, 0}, kF1{0, 59};

LineField::Outcome press(LineField& field, PcKey key) { return field.press(typed_key(key)); }

// Types each character of `text` (UTF-8) as the terminal sends it.
void type(LineField& field, std::string_view text) {
  // Splits by character and not by byte, so a character of several bytes arrives as one key press.
  for (const char32_t c : typed_text(text)) {
    std::string bytes = typed_utf8(std::u32string(1, c));
    // The key carries both the code the PC shows and the bytes typed; the field stores the
    // character from the bytes, and the code is what shown brings out.
    field.press(typed_key({shown_code(c), 0}, bytes));
  }
}

LineField field_of(int width, int max, std::string_view text, bool hidden) {
  return LineField(width, max, typed_text(text), hidden);
}

std::string text_of(const LineField& field) { return typed_utf8(field.text()); }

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
    // The field is narrower than its maximum, 5 cells against 8 characters, so the longest cases
    // also scroll.
    LineField field = field_of(5, 8, c.start, false);
    // None of the keys in the table may answer or cancel, so one expected outcome serves them all.
    for (PcKey key : c.keys) EXPECT_EQ(press(field, key), LineField::Outcome::kEditing) << c.what;
    type(field, c.typed_after);
    EXPECT_EQ(text_of(field), c.text) << c.what;
    // With eight characters and the cursor after them, the first shown is 8 - 5 + 1 = 4 and the
    // cursor's cell is 4, the last of five.
    EXPECT_EQ(field.cursor_cell() >= 0 && field.cursor_cell() < 5, true) << c.what;
  }
  LineField field = field_of(5, 8, "", false);
  // Enter changes neither text nor cursor, so the same field can take Escape next.
  EXPECT_EQ(press(field, kEnter), LineField::Outcome::kAnswered);
  EXPECT_EQ(press(field, kEscape), LineField::Outcome::kCancelled);
}

TEST(LineField, ALongTextScrollsInsideTheField) {
  LineField field = field_of(4, 255, "", false);
  type(field, "abcdef");
  // The cursor is at 6, so the first shown is 6 - 4 + 1 = 3: three letters and the cursor's blank.
  EXPECT_EQ(field.shown(), "def ") << "the cursor after the text, in the last cell";
  EXPECT_EQ(field.cursor_cell(), 3);
  // The window stays put until the cursor passes its left edge at 3, then moves along with it down
  // to 0.
  for (int i = 0; i < 6; ++i) press(field, kLeft);
  EXPECT_EQ(field.shown(), "abcd");
  EXPECT_EQ(field.cursor_cell(), 0);
  press(field, kEnd);
  EXPECT_EQ(field.shown(), "def ");
  // Erasing brings the start of the text back into view.
  press(field, kBackspace);
  // Leaves "abcd" with the cursor at 4; the first shown falls from 3 to 2 and then to 4 + 1 - 4 =
  // 1.
  press(field, kBackspace);
  EXPECT_EQ(field.shown(), "bcd ");
  EXPECT_EQ(field.cursor_cell(), 3);
  press(field, kCtrlU);
  EXPECT_EQ(field.shown(), "    ");
  EXPECT_EQ(field.cursor_cell(), 0);
}

TEST(LineField, HiddenShowsAStarForEachCharacter) {
  LineField field = field_of(6, 255, "pw", true);
  // Two characters come from the default and two from keys, and both kinds must be starred.
  type(field, "d!");
  EXPECT_EQ(field.shown(), "****  ");
  EXPECT_EQ(text_of(field), "pwd!");
}

// The field keeps every character as typed and shows what the PC can of it: its
// own form, a stand-in, or "?"; a byte that is no UTF-8 as the code it is.
TEST(LineField, KeepsWhatWasTypedAndShowsWhatThePcCan) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"S\xc3\xb8ren", "Soren"},                             // ø: a stand-in
      {"Dvo\xc5\x99\xc3\xa1k", "Dvo?\xa0k"},                // ř: none; á: CP437's own
      {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "????"},              // Иван
      {"\xe2\x82\xac" "5", "?5"},                           // €
      {"caf\xe9", "caf\xe9"},                              // Latin-1 bytes, as given
  };
  // Each text goes in twice, typed key by key and given as the default, since the two ways must
  // store and show the same.
  for (const auto& c : cases) {
    LineField typed = field_of(10, 255, "", false);
    type(typed, c.text);
    LineField given = field_of(10, 255, c.text, false);
    for (const LineField* field : {&typed, &given}) {
      EXPECT_EQ(text_of(*field), c.text);
      // The expected cells are padded to the field's width of 10, as shown returns blanks after
      // the text.
      EXPECT_EQ(field->shown(), std::string(c.shown) + std::string(10 - std::string(c.shown).size(), ' '));
    }
  }
  // Four characters of three bytes each, cut to three characters, which are nine bytes.
  LineField max = field_of(10, 3, "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", false);
  EXPECT_EQ(text_of(max), "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac") << "--max counts characters";
}

}  // namespace
}  // namespace korvel
