// What holds the display while the program runs: in the program, the display file
// and the terminal; in memory (tests), nothing. The console tells it when to show
// the display, when to let go of it around a wait or a child program, and what the
// terminal must do for Ctrl-Break checking, for a child and for the mouse, and
// whether a command reads the cursor or places it.
#pragma once

namespace korvel {

class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  // Sends what changed (cells, scrolls, bells, cursor) to the terminal, if any.
  virtual void show() {}
  // Before a wait: show, write the display back and let go of the lock.
  virtual void release() {}
  // After it: take the lock again and read the display afresh.
  virtual void reacquire() {}
  // Where a call's loop may stop between its steps (script lines, the reads of a
  // long line): a stop that came while the display was held is taken now, the
  // display written back and let go first, taken again and painted whole after
  // the continue.
  virtual void take_asked_stop() {}
  // Ctrl-Break checking on a terminal: its interrupt keys (ISIG) on or off.
  virtual void set_interrupt_keys(bool) {}
  // Around a child program: release, then the terminal in the modes and the signal
  // handling the system had; afterwards the program's own back, the display read
  // afresh and the cursor taken from the terminal again.
  virtual void before_child() { release(); }
  virtual void after_child() { reacquire(); }
  // The console is about to read the cursor's position or write at the cursor: the
  // display's cursor must be where the terminal's is.
  virtual void cursor_read() {}
  // A command put the cursor on a cell of the screen itself.
  virtual void cursor_placed() {}
  // The terminal reports the mouse (SGR) while on; the mode goes back off when
  // asked, and on every way out.
  virtual void report_mouse(bool) {}
  // The terminal brackets pastes while on; put back likewise.
  virtual void bracket_pastes(bool) {}
};

}  // namespace korvel
