// What the mouse does to a question, from the terminal's reports: a click of the
// left button (pressed and let go on the same cell's row, so that nothing of it
// is left to arrive after the answer) and the wheel's steps. Other buttons,
// presses still held and drags do nothing.
#pragma once

#include "terminal/key_decoder.h"

namespace korvel {

struct MouseAction {
  enum class Kind { kNone, kClick, kWheel } kind = Kind::kNone;
  int column = 0, row = 0;  // of a click, 1-based
  int steps = 0;            // of the wheel: -1 up, 1 down
};

class MouseClicks {
 public:
  MouseAction read(const MouseReport& report);

 private:
  int pressed_row_ = 0;  // where the left button went down; 0 while it is up
};

}  // namespace korvel
