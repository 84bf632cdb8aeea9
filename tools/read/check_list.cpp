// The marks and the bar of a check list; see check_list.h.
#include "tools/read/check_list.h"

namespace korvel {

// Pairs a mark with each item of a `MenuBar`, which alone decides where the bar stands; a mark and
// its item share one index. Space and a click on the current item turn a mark, and `answers()`
// reads the marks in item order.
std::string check_mark(bool on) { return on ? "[\xFB] " : "[ ] "; }

CheckList::CheckList(std::vector<std::string> items, std::vector<bool> marked, int current)
    : bar_(std::move(items), current), marked_(std::move(marked)) {}

CheckList::Outcome CheckList::turn_current() {
  const auto item = static_cast<std::size_t>(bar_.current());
  marked_[item] = !marked_[item];
  return Outcome::kMarked;
}

CheckList::Outcome CheckList::press(PcKey key) {
  // Taken before the bar sees the key, so Space can only turn a mark.
  if (key == PcKey{' ', 0}) return turn_current();
  switch (bar_.press(key)) {
    case MenuBar::Outcome::kChosen: return Outcome::kAnswered;
    case MenuBar::Outcome::kCancelled: return Outcome::kCancelled;
    case MenuBar::Outcome::kChoosing: break;
  }
  return Outcome::kChoosing;
}

CheckList::Outcome CheckList::click(int item) {
  // Choosing by click turns the mark, so unlike Enter a click never ends the list.
  if (bar_.click(item) == MenuBar::Outcome::kChosen) return turn_current();
  return Outcome::kChoosing;
}

std::vector<int> CheckList::answers() const {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < marked_.size(); ++i) {
    if (marked_[i]) numbers.push_back(static_cast<int>(i));
  }
  return numbers;
}

}  // namespace korvel
