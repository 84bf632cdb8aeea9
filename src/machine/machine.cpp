// Setting up the machine for a call; see machine.h.
#include "machine/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include "display_file/display_location.h"
#include "session_protocol/session_client.h"
#include "terminal/painter.h"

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
  lease_ = std::make_unique<DisplayLease>(*file_, display_);
  lease_->attach(&terminal_, &keyboard_, paint_style_from_environment());
  if (SessionIdentity session; find_session(tty_fd_, path, session)) lease_->attach_session(session);
  if (lease_->begin()) return true;
  error = lease_->error();
  return false;
}

}  // namespace korvel
