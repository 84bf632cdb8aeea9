// Moving a menu's bar; see menu_bar.h.
#include "tools/read/menu_bar.h"

#include <algorithm>

#include "display/display.h"
#include "terminal/pc_keys.h"
#include "tools/read/key_choice.h"

namespace korvel {
namespace {

// Keeps one index into the items and moves it for keys, clicks and the wheel. Enter or a click on
// the current item reports a choice without moving the bar, so the caller reads the chosen item
// from current(). The moves rely on there being at least one item, since the last index is the
// count less 1.
constexpr std::uint8_t kEnter = 13, kEscape = 27;

}  // namespace

MenuBar::MenuBar(std::vector<std::string> items, int current) : items_(std::move(items)), current_(current) {}

void MenuBar::move_to_initial(std::uint8_t code) {
  const int count = static_cast<int>(items_.size());
  // Starts one past the current item and comes to it last: of five items with 1 current, the order
  // is 2, 3, 4, 0, 1.
  for (int step = 1; step <= count; ++step) {
    const int candidate = (current_ + step) % count;
    const std::string& item = items_[static_cast<std::size_t>(candidate)];
    // Empty items are passed over before their first byte is read.
    if (!item.empty() && same_character(static_cast<std::uint8_t>(item[0]), code)) {
      current_ = candidate;
      return;
    }
  }
}

MenuBar::Outcome MenuBar::press(PcKey key) {
  const int last = static_cast<int>(items_.size()) - 1;
  if (!key.extended()) {
    if (key.first == kEnter) return Outcome::kChosen;
    if (key.first == kEscape) return Outcome::kCancelled;
    if (key.first > ' ') move_to_initial(key.first);
  } else if (key.second == plain_scan_code(kUp)) {
    current_ = current_ == 0 ? last : current_ - 1;
  } else if (key.second == plain_scan_code(kDown)) {
    current_ = current_ == last ? 0 : current_ + 1;
  } else if (key.second == plain_scan_code(kHome)) {
    current_ = 0;
  } else if (key.second == plain_scan_code(kEnd)) {
    current_ = last;
  } else if (key.second == plain_scan_code(kPageUp)) {
    // Stops at the end, where Up and Down wrap.
    current_ = std::max(current_ - kScreenRows, 0);
  } else if (key.second == plain_scan_code(kPageDown)) {
    current_ = std::min(current_ + kScreenRows, last);
  }
  return Outcome::kChoosing;
}

MenuBar::Outcome MenuBar::click(int item) {
  if (item == current_) return Outcome::kChosen;
  current_ = item;
  return Outcome::kChoosing;
}

void MenuBar::scroll(int steps) { current_ = std::clamp(current_ + steps, 0, static_cast<int>(items_.size()) - 1); }

}  // namespace korvel
