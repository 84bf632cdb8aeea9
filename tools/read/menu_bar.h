// A highlight bar over the items of a menu: which item is current and how keys
// move it. Drawing the items, the current one in the bar's colours, is the
// caller's.
#pragma once

#include <string>
#include <vector>

#include "terminal/key_names.h"

namespace korvel {

class MenuBar {
 public:
  // `items` in CP437, at least one; `current` (0-based) is current.
  explicit MenuBar(std::vector<std::string> items, int current = 0);

  enum class Outcome { kChoosing, kChosen, kCancelled };
  // Up and Down move a row, wrapping at the ends; Home and End go to the first and
  // the last item, PgUp and PgDn by a screen's worth of rows (the whole menu is on
  // the screen, so as far as the first or the last); a character moves to the
  // next item that begins with it (letters without regard to case); Enter
  // chooses the current item; Escape cancels. Other keys do nothing.
  Outcome press(PcKey key);
  // A click on item `item` (0-based) chooses it when it is current, else makes it
  // current.
  Outcome click(int item);
  // The wheel: `steps` rows down (up when negative), stopping at the ends.
  void scroll(int steps);

  const std::vector<std::string>& items() const { return items_; }
  int current() const { return current_; }  // 0-based

 private:
  void move_to_initial(std::uint8_t code);

  std::vector<std::string> items_;
  int current_ = 0;
};

}  // namespace korvel
