// A check list: a menu's bar over the items and a mark on each, on or off. Keys
// move the bar as in a menu; Space turns the current item's mark on and off;
// Enter answers the marked items. Drawing is the caller's.
#pragma once

#include <string>
#include <vector>

#include "terminal/key_names.h"
#include "tools/read/menu_bar.h"

namespace korvel {

// Each item's mark stands before its text: "[ ] " off, "[√] " on (the check mark
// is CP437 251).
inline constexpr int kCheckMarkWidth = 4;
std::string check_mark(bool on);

class CheckList {
 public:
  // `items` in CP437, at least one; `marked` says which are on at the start (as
  // many as the items); the bar on `current`.
  CheckList(std::vector<std::string> items, std::vector<bool> marked, int current);

  enum class Outcome { kChoosing, kMarked, kAnswered, kCancelled };
  // kMarked: the current item's mark turned.
  Outcome press(PcKey key);
  // A click on item `item` turns its mark when it is current, else makes it
  // current.
  Outcome click(int item);
  void scroll(int steps) { bar_.scroll(steps); }

  int current() const { return bar_.current(); }
  bool marked(int item) const { return marked_[static_cast<std::size_t>(item)]; }
  // The numbers (0-based) of the marked items, in their order.
  std::vector<int> answers() const;

 private:
  Outcome turn_current();

  MenuBar bar_;
  std::vector<bool> marked_;
};

}  // namespace korvel
