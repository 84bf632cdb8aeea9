// A call without a terminal holds its end signals until it first needs its
// handlers (a wait, a script, a child): one that comes meanwhile ends the call by
// the same signal once the call has written its display back, as a noted one
// does. The call is stopped under ptrace as it writes the display and sent the
// signal there.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program.h"
#include "support/traced_call.h"

namespace korvel::testing {
namespace {

// Runs korvel with `command`, in a session of its own (so without a terminal) and
// TERM=dumb, sends it `number` as it enters its first positioned write (the
// display's write back) and gives its wait status, or -1 when it never got there.
int status_when_signalled_at_write_back(const std::string& display, const std::string& command, int number) {
  const pid_t pid = start_traced_call(display, command, true);
  if (pid < 0) return -1;
  int status = 0;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool sent = false;
  while (!sent && ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0 && waitpid(pid, &status, 0) == pid &&
         WIFSTOPPED(status)) {
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    user_regs_struct registers{};
    ptrace(PTRACE_GETREGS, pid, nullptr, &registers);
    if (registers.orig_rax != SYS_pwrite64 && registers.orig_rax != SYS_pwritev) continue;
    kill(pid, number);
    sent = true;
  }
  if (WIFSTOPPED(status)) ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) waitpid(pid, &status, 0);
  return sent ? status : -1;
}

TEST(HeldSignals, OneThatComesDuringAHeadlessCallEndsItAfterItsDisplayIsWritten) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the call's system calls are read from x86-64 registers";
#endif
  ProgramFixture fixture;
  for (const int number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(number));
    fixture.set_display(DisplayState::fresh());
    const int status = status_when_signalled_at_write_back(fixture.display_path(), "WRC(2,2,0,7)y", number);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << "status " << status;
    EXPECT_EQ(fixture.trimmed_row(2), " y");
  }
}

}  // namespace
}  // namespace korvel::testing
