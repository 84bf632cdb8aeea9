// The display as the program holds it during one call: read from the display file
// under its lock at the start, let go around waits and child programs, and written
// back on every way the call ends.
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/display_file.h"
#include "platform/display_host.h"

namespace korvel {

class DisplaySession : public DisplayHost {
 public:
  DisplaySession(DisplayFile& file, Display& display) : file_(file), display_(display) {}

  // Takes the lock and reads the display.
  void begin();
  void show() override;
  void release() override;
  void reacquire() override;
  // Shows the display, writes it back and lets go. False, with `error()` set, when
  // the display could not be written back.
  bool finish();

  const std::string& error() const { return error_; }

 private:
  DisplayFile& file_;
  Display& display_;
  bool held_ = false;
  std::string error_;
};

}  // namespace korvel
