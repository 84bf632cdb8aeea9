// Whether a call runs inside a session of korvel-session: KORVEL_SESSION names a
// session that is still running, whose pseudo-terminal is the call's terminal and
// whose display file is the call's. Only then does the call ask the session itself
// (the barrier); a variable left over from a session that is gone, or seen on
// another terminal, costs nothing and makes an ordinary call.
#pragma once

#include <string>

#include "platform/session_protocol.h"

namespace korvel {

// `tty_fd` is the controlling terminal or -1; `display_path` the call's display file.
bool find_session(int tty_fd, const std::string& display_path, SessionIdentity& identity);

}  // namespace korvel
