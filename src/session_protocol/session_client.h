// A program's side of the session protocol (see session_protocol.h): whether it
// runs inside a session of korvel-session (KORVEL_SESSION names a session that is
// still running, whose pseudo-terminal is the program's terminal and whose display
// file is the program's), the barrier before it reads the display and the mark
// after it let go. A variable left over from a session that is gone, or seen on
// another terminal, costs nothing and makes an ordinary call.
#pragma once

#include <string>

#include "session_protocol/session_protocol.h"

namespace korvel {

class Terminal;

// How long a session has to answer a barrier: it answers once it has taken in all
// that was written before. A session whose process is still there is busy (a
// flood before the barrier, a loaded machine) and is waited for longer.
inline constexpr int kSessionReplyBoundMs = 500;
inline constexpr int kBusySessionBoundMs = 10000;

// `tty_fd` is the controlling terminal or -1; `display_path` the call's display file.
bool find_session(int tty_fd, const std::string& display_path, SessionIdentity& identity);

// Marks the barrier on `terminal` and waits for the session's answer on its
// answer board; the terminal's input is not read. False when the program may not
// write to the terminal, the board has no slot for it, or no answer came in time.
bool pass_session_barrier(const Terminal& terminal, const SessionIdentity& session);
// Marks that the program has written the display back and let go of it.
void mark_session_release(const Terminal& terminal, const SessionIdentity& session);
// Asks the session to paint the whole outer terminal again, once the display is
// its own (after the release before it).
void mark_session_repaint(const Terminal& terminal, const SessionIdentity& session);

}  // namespace korvel
