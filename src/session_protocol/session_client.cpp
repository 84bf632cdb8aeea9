// A program's side of the session protocol; see session_client.h.
#include "session_protocol/session_client.h"

#include <cstdlib>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "session_protocol/session_answers.h"
#include "system/process_gone.h"
#include "system/process_status.h"
#include "system/signals.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

// The session is still running the command it started: the leader of the
// terminal's session is its child. Read from /proc; where there is none, a
// session that is slow to answer is not waited for.
bool session_running(const SessionIdentity& session) {
  if (process_gone(session.pid)) return false;
  ProcessStatus status;
  return read_process_status(session.terminal_session, status) && status.parent == session.pid;
}

}  // namespace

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
  if (process_gone(named.pid)) return false;
  identity = named;
  return true;
}

bool pass_session_barrier(const Terminal& terminal, const SessionIdentity& session) {
  if (!terminal.may_write()) return false;
  SessionAnswers board;
  SessionMark mark{SessionMarkKind::kBarrier, getpid(), 0, 0, session.token};
  if (!board.open(session.pid, session.answer_board) || !board.claim(mark.pid, mark.slot, mark.ticket)) return false;
  // A call ending on a signal still waits its first bound for the answer: taken for
  // an ordinary call it would paint the session's terminal, and the session's late
  // answer would write its display over the one the call writes back.
  bool answered = terminal.write_all(format_session_mark(mark)) &&
                  board.await(mark.slot, mark.ticket, kSessionReplyBoundMs, pending_signal() != 0);
  for (int waited = kSessionReplyBoundMs;
       !answered && waited < kBusySessionBoundMs && pending_signal() == 0 && session_running(session);
       waited += kSessionReplyBoundMs) {
    answered = board.await(mark.slot, mark.ticket, kSessionReplyBoundMs);
  }
  board.free(mark.slot);
  return answered;
}

void mark_session_release(const Terminal& terminal, const SessionIdentity& session) {
  terminal.write_all(format_session_mark(SessionMark{SessionMarkKind::kRelease, getpid(), 0, 0, session.token}));
}

void mark_session_repaint(const Terminal& terminal, const SessionIdentity& session) {
  terminal.write_all(format_session_mark(SessionMark{SessionMarkKind::kRepaint, getpid(), 0, 0, session.token}));
}

}  // namespace korvel
