// Starts the real korvel under ptrace; see traced_call.h.
#include "support/traced_call.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace korvel::testing {

// The child asks to be traced just before it execs, so a successful exec stops it with SIGTRAP
// before the new program's first instruction, and the parent's waitpid sees that stop. A child
// that fails exits instead, and the same waitpid reaps it.
pid_t start_traced_call(const std::string& display, const std::string& command, bool own_session) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (own_session) setsid();
    setenv("TERM", "dumb", 1);
    setenv("KORVEL_SCREEN", display.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    execl(KORVEL_BINARY, KORVEL_BINARY, command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (!WIFSTOPPED(status)) return -1;
  return pid;
}

}  // namespace korvel::testing
