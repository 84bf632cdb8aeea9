// The POSIX machine that stands in for the PC during one call: the controlling
// terminal, the display read from its file, the keyboard, and the lease that
// holds the display and shows it on the terminal.
#pragma once

#include <memory>
#include <string>

#include "display/display.h"
#include "display_file/display_file.h"
#include "machine/display_lease.h"
#include "terminal/keyboard.h"
#include "terminal/terminal.h"

namespace korvel {

class Machine {
 public:
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Finds the display file and takes the display from it (waiting for its lock).
  // False, with `error` set, when the display's directory or file cannot be used;
  // false with `error` empty when an end signal came while the lock was awaited.
  bool start(std::string& error);

  // The call has a terminal (/dev/tty), whose modes it takes.
  bool has_terminal() const { return tty_fd_ >= 0; }
  Display& display() { return display_; }
  Keyboard& keyboard() { return keyboard_; }
  DisplayLease& lease() { return *lease_; }

 private:
  int tty_fd_;
  Display display_;
  Terminal terminal_;
  Keyboard keyboard_;
  std::unique_ptr<DisplayFile> file_;
  std::unique_ptr<DisplayLease> lease_;
};

}  // namespace korvel
