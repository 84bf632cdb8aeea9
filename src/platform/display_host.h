// What holds the display while the program runs: in the program, the display file
// and the terminal; in memory (tests), nothing. The console tells it when to show
// the display and when to let go of it around a wait or a child program.
#pragma once

namespace korvel {

class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  // Sends what changed (cells, scrolls, bells, cursor) to the terminal, if any.
  virtual void show() {}
  // Before a wait or a child: show, write the display back and let go of the lock.
  virtual void release() {}
  // After it: take the lock again and read the display afresh.
  virtual void reacquire() {}
};

}  // namespace korvel
