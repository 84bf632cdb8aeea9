// The check list: Space and clicks turn marks, the bar moves as a menu's, and the
// answer is the marked items in their order.
#include "tools/read/check_list.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Drives a `CheckList` through key presses and clicks without any drawing, checking after the
// steps what was returned, where the bar stands and which marks are on. Each test keeps one list
// throughout, so every step depends on those before it.
constexpr PcKey kDown{0, 80}, kEnd{0, 79}, kSpace{' ', 0}, kEnter{13, 0}, kEscape{27, 0};

TEST(CheckList, MarksTurnAndAnswerInOrder) {
  // Item 2 starts marked, so turning it later takes a mark away.
  CheckList list({"home", "etc", "var", "srv"}, {false, false, true, false}, 0);
  EXPECT_EQ(list.press(kEnd), CheckList::Outcome::kChoosing);
  EXPECT_EQ(list.press(kSpace), CheckList::Outcome::kMarked);
  EXPECT_TRUE(list.marked(3));
  EXPECT_EQ(list.press(kDown), CheckList::Outcome::kChoosing);
  EXPECT_EQ(list.current(), 0) << "Down wraps as in a menu";
  // The bar is on item 0 here, so 0 is marked after 3, yet comes first in the answer.
  EXPECT_EQ(list.press(kSpace), CheckList::Outcome::kMarked);
  EXPECT_EQ(list.press({'v', 0}), CheckList::Outcome::kChoosing);
  EXPECT_EQ(list.current(), 2) << "first letters";
  EXPECT_EQ(list.press(kSpace), CheckList::Outcome::kMarked);
  EXPECT_FALSE(list.marked(2)) << "turned off again";
  EXPECT_EQ(list.answers(), (std::vector<int>{0, 3})) << "in the items' order, not the marking's";
  EXPECT_EQ(list.press(kEnter), CheckList::Outcome::kAnswered);
  EXPECT_EQ(list.press(kEscape), CheckList::Outcome::kCancelled);
}

TEST(CheckList, ClicksMoveTheBarThenTurnTheMark) {
  CheckList list({"home", "etc", "var"}, {false, false, false}, 1);
  EXPECT_EQ(list.current(), 1);
  EXPECT_EQ(list.click(2), CheckList::Outcome::kChoosing);
  EXPECT_FALSE(list.marked(2));
  EXPECT_EQ(list.click(2), CheckList::Outcome::kMarked);
  EXPECT_TRUE(list.marked(2));
  // Scrolling moves the bar from 2 to 1 and leaves the marks alone.
  list.scroll(-1);
  EXPECT_EQ(list.current(), 1);
  EXPECT_TRUE(list.answers() == std::vector<int>{2});
}

}  // namespace
}  // namespace korvel
