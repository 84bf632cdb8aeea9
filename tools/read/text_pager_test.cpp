// A window onto text: keys and the wheel scroll it within the text, and a text
// is found on the lines after the last found, wrapping at the end.
#include "tools/read/text_pager.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Drives the pager with keys, wheel steps and searches, then compares its position, rows and found
// cells with values that follow from the window's size. Each table case builds a fresh pager,
// because position and last found text carry over between calls. The search test relies on that
// carry-over, so its steps depend on their order.
constexpr PcKey kUp{0, 72}, kDown{0, 80}, kPageUp{0, 73}, kPageDown{0, 81}, kHome{0, 71}, kEnd{0, 79},
    kLeft{0, 75}, kRight{0, 77};

std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

ViewText text_of(const std::vector<std::string>& lines) {
  ViewText text;
  for (const std::string& line : lines) text.add_line(line);
  return text;
}

TEST(TextPager, KeysScrollWithinTheText) {
  const struct {
    std::vector<PcKey> keys;
    int top, left;
  } cases[] = {
      {{}, 0, 0},
      {{kDown, kDown}, 2, 0},
      {{kUp}, 0, 0},                      // not above the first line
      {{kPageDown}, 10, 0},
      {{kPageDown, kPageUp, kPageUp}, 0, 0},
      {{kEnd}, 90, 0},                    // the last line at the bottom
      {{kEnd, kDown, kPageDown}, 90, 0},  // and no further
      {{kEnd, kHome}, 0, 0},
      {{kRight, kRight}, 0, 2},
      {{kRight, kLeft, kLeft}, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = numbered_lines(100);
    lines[5] = std::string(30, 'x');  // 10 columns wider than the window
    TextPager pager(text_of(lines), 20, 10);
    for (const PcKey key : c.keys) EXPECT_EQ(pager.press(key), TextPager::Outcome::kViewing);
    EXPECT_EQ(pager.top(), c.top) << c.keys.size();
    EXPECT_EQ(pager.left(), c.left) << c.keys.size();
  }
  TextPager pager(text_of(numbered_lines(100)), 20, 10);
  for (int i = 0; i < 15; ++i) pager.press(kRight);
  EXPECT_EQ(pager.left(), 0) << "no line is wider than the window";
  pager.scroll(3);
  EXPECT_EQ(pager.top(), 3);
  // 3 - 9 gives -6, which is held at 0.
  pager.scroll(-9);
  EXPECT_EQ(pager.top(), 0);
  for (const PcKey key : {PcKey{13, 0}, PcKey{27, 0}, PcKey{'q', 0}}) {
    EXPECT_EQ(pager.press(key), TextPager::Outcome::kEnded);
  }
  EXPECT_EQ(pager.press({'/', 0}), TextPager::Outcome::kFind);
  TextPager short_text(text_of(numbered_lines(3)), 20, 10);
  // End sets the top to 3, but 3 lines less a height of 10 is negative, so the limit is 0. Row 3
  // then lies past the text and comes back blank.
  short_text.press(kEnd);
  EXPECT_EQ(short_text.top(), 0) << "a text shorter than the window stays at its top";
  EXPECT_EQ(short_text.row(3), std::string(20, ' '));
}

TEST(TextPager, RowsAreCutAtTheWindowsWidth) {
  TextPager pager(text_of({"0123456789abcdef", "xy"}), 10, 2);
  EXPECT_EQ(pager.row(0), "0123456789");
  EXPECT_EQ(pager.row(1), "xy        ");
  // Left becomes 1, of at most 6 (16 characters less 10 columns), and both rows shift by it
  // together.
  pager.press(kRight);
  EXPECT_EQ(pager.row(0), "123456789a");
  EXPECT_EQ(pager.row(1), "y         ");
}

TEST(TextPager, FindingTheNextLineThatHoldsAText) {
  std::vector<std::string> lines = numbered_lines(100);
  // The needle starts at column 50 and ends at 56, the longest line's length. Left is set to 50,
  // then held at 56 - 20 = 36, so the hit shows in cells 14 to 19.
  lines[40] = std::string(50, '.') + "needle";
  lines[70] = "a needle";
  TextPager pager(text_of(lines), 20, 10);
  ASSERT_TRUE(pager.find("needle"));
  EXPECT_EQ(pager.top(), 40);
  EXPECT_EQ(pager.left(), 36) << "the text found comes into view, as far as the longest line allows";
  int first, count;
  pager.found_cells(0, first, count);
  EXPECT_EQ(first, 14);
  EXPECT_EQ(count, 6);
  pager.found_cells(1, first, count);
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(pager.find("")) << "the same text again";
  EXPECT_EQ(pager.top(), 70);
  EXPECT_EQ(pager.left(), 2) << "from the left where it is";
  pager.found_cells(0, first, count);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 6);
  ASSERT_TRUE(pager.find("needle"));
  EXPECT_EQ(pager.top(), 40) << "wrapping at the end";
  ASSERT_TRUE(pager.find("line 99"));
  EXPECT_EQ(pager.top(), 90) << "as near the top as the end allows";
  pager.found_cells(8, first, count);
  EXPECT_EQ(count, 7);
  EXPECT_FALSE(pager.find("haystack"));
  EXPECT_EQ(pager.top(), 90) << "nothing moves";
  TextPager from_top(text_of(numbered_lines(5)), 20, 10);
  ASSERT_TRUE(from_top.find("line 1"));
  EXPECT_EQ(from_top.top(), 0) << "the top line is looked at first";
}

}  // namespace
}  // namespace korvel
