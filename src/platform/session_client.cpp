// A program's side of the session protocol; see session_client.h.
#include "platform/session_client.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace korvel {

// Decides whether the process runs inside the session its environment names, and writes the marks
// around its use of the display. find_session compares the terminal's session id and the display
// file's inode with the named ones, and sets `identity` only when every check passes.
bool find_session(int tty_fd, const std::string& display_path, SessionIdentity& identity) {
  const char* value = std::getenv(kSessionVariable);
  if (value == nullptr || tty_fd < 0) return false;
  SessionIdentity named;
  if (!parse_session_identity(value, named)) return false;
  if (tcgetsid(tty_fd) != static_cast<pid_t>(named.terminal_session)) return false;
  struct stat display {};
  if (stat(display_path.c_str(), &display) != 0 ||
      static_cast<unsigned long long>(display.st_ino) != named.display_inode) {
    return false;
  }
  // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
  // another user.
  if (kill(static_cast<pid_t>(named.pid), 0) != 0 && errno != EPERM) return false;
  identity = named;
  return true;
}

// The mark and the awaited reply are built from the same session token.
bool pass_session_barrier(Terminal& terminal, const SessionIdentity& session, std::string& typed) {
  return terminal.exchange(session_mark(SessionMarkKind::kBarrier, getpid(), session.token),
                           session_reply(session.token), typed, kSessionReplyBoundMs);
}

void mark_session_release(const Terminal& terminal, const SessionIdentity& session) {
  terminal.write_all(session_mark(SessionMarkKind::kRelease, getpid(), session.token));
}

}  // namespace korvel
