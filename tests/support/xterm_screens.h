// xterm as the reference terminal: a private X server (Xvfb) runs an 80x25 xterm
// that plays streams of bytes and prints each resulting screen with its
// attributes (printAttributes 2, printerCommand), read back as cells.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/screen_text.h"

namespace korvel::testing {

class XtermScreens {
 public:
  // Starts the X server (its display found through -displayfd, so runs at the
  // same time never collide); `available` says whether it and xterm are there.
  XtermScreens();
  ~XtermScreens();
  XtermScreens(const XtermScreens&) = delete;
  XtermScreens& operator=(const XtermScreens&) = delete;

  bool available() const { return display_ >= 0; }

  // Plays the streams one after another in one xterm, each on a screen reset
  // before it (RIS), and gives the screen each left; nullopt if xterm did not
  // print them all within a generous time.
  std::optional<std::vector<CapturedPane>> play(const std::vector<std::string>& streams);

 private:
  std::string directory_;
  pid_t server_ = -1;
  int display_ = -1;
};

}  // namespace korvel::testing
