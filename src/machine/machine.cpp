// Setting up the machine for a call; see machine.h.
#include "machine/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include "machine/display_location.h"
#include "terminal/painter.h"
#include "machine/session_client.h"

namespace korvel {

// Keys come from the terminal; without one, from standard input.
Machine::Machine()
    : tty_fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)),
      terminal_(tty_fd_),
      keyboard_(tty_fd_ >= 0 ? tty_fd_ : STDIN_FILENO) {}

bool Machine::start(std::string& error) {
  std::string path;
  if (!find_display_path(tty_fd_, path, error)) return false;
  file_ = std::make_unique<DisplayFile>(path);
  session_ = std::make_unique<DisplaySession>(*file_, display_);
  session_->attach(&terminal_, &keyboard_, paint_style_from_environment());
  if (SessionIdentity session; find_session(tty_fd_, path, session)) session_->attach_session(session);
  if (session_->begin()) return true;
  error = session_->error();
  return false;
}

}  // namespace korvel
