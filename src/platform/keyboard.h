// The keyboard: keys as the PC delivers them, read from the controlling terminal or,
// without one, from standard input. Keys typed earlier and kept in the display come
// first. At the end of the input no key will ever come.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/display.h"

namespace korvel {

class Keyboard {
 public:
  explicit Keyboard(int fd) : fd_(fd) {}

  // Answers at once.
  bool key_pressed(Display& display);
  // Sleeps until a key comes; -1 when the input has ended.
  int read_key(Display& display);

 private:
  // Reads what has arrived, waiting up to `timeout_ms` (-1: until something comes).
  void fill(int timeout_ms);
  // Takes the first pending key from the display into the queue.
  bool take_pending(Display& display);

  int fd_;
  bool ended_ = false;
  std::deque<std::uint8_t> codes_;
};

}  // namespace korvel
