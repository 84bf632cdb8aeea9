// The menu's bar: where each key moves it.
#include "tools/read/menu_bar.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Presses keys, clicks and turns the wheel on small menus and checks where the bar ends up and
// which outcome comes back. The key cases share one list of items and a fresh bar each, so they
// start from item 0; the mouse test keeps one bar, and its steps depend on their order.
constexpr PcKey kUp{0, 72}, kDown{0, 80}, kHome{0, 71}, kEnd{0, 79}, kPageUp{0, 73}, kPageDown{0, 81};

PcKey typed(char c) { return {static_cast<std::uint8_t>(c), 0}; }

TEST(MenuBar, KeysMoveTheBar) {
  const struct {
    const char* what;
    std::vector<PcKey> keys;
    int current;
  } cases[] = {
      {"Down", {kDown}, 1},
      {"Down wraps to the first", {kDown, kDown, kDown, kDown, kDown}, 0},
      {"Up wraps to the last", {kUp}, 4},
      {"End, then Home", {kEnd, kHome}, 0},
      {"End", {kEnd}, 4},
      {"PgDn to the last, PgUp to the first", {kPageDown}, 4},
      {"PgUp", {kDown, kDown, kPageUp}, 0},
      {"a first letter, either case", {typed('r')}, 1},
      {"the next item with that letter", {typed('R'), typed('r')}, 3},
      {"and round again", {typed('r'), typed('r'), typed('r')}, 1},
      {"a letter no item begins with", {kDown, typed('x')}, 1},
      {"digits are first letters too", {typed('9')}, 4},
      {"other keys do nothing", {typed(' '), {0, 59}, {9, 0}}, 0},
  };
  for (const auto& c : cases) {
    // "Restore" and "remove" share an initial in different case, at 1 and 3, so repeated presses
    // of "r" go 1, 3, 1.
    MenuBar bar({"Backup", "Restore", "Quit", "remove", "9 lives"});
    for (PcKey key : c.keys) EXPECT_EQ(bar.press(key), MenuBar::Outcome::kChoosing) << c.what;
    EXPECT_EQ(bar.current(), c.current) << c.what;
  }
  MenuBar bar({"one"});
  // With one item the last index is 0, so Down wraps onto the same item.
  EXPECT_EQ(bar.press(kDown), MenuBar::Outcome::kChoosing);
  EXPECT_EQ(bar.current(), 0);
  // The carriage return is code 13, Enter, and the next line's \x1b is 27, Escape.
  EXPECT_EQ(bar.press(typed('\r')), MenuBar::Outcome::kChosen);
  EXPECT_EQ(bar.press(typed('\x1b')), MenuBar::Outcome::kCancelled);
}

TEST(MenuBar, TheMouseMovesTheBarAndChooses) {
  MenuBar bar({"Apple", "Banana", "Cherry"}, 1);
  EXPECT_EQ(bar.current(), 1) << "the bar starts where it is told";
  EXPECT_EQ(bar.click(2), MenuBar::Outcome::kChoosing);
  EXPECT_EQ(bar.current(), 2);
  EXPECT_EQ(bar.click(2), MenuBar::Outcome::kChosen) << "a click on the current item";
  bar.scroll(1);
  EXPECT_EQ(bar.current(), 2) << "the wheel stops at the last";
  bar.scroll(-1);
  EXPECT_EQ(bar.current(), 1);
  // From 1, five rows up would be -4, which is held at 0.
  bar.scroll(-5);
  EXPECT_EQ(bar.current(), 0) << "and at the first";
}

}  // namespace
}  // namespace korvel
