// Starts the real korvel under ptrace, without a terminal (TERM=dumb, standard
// input and output on /dev/null), for tests that stop a call at a moment of its
// own choosing: at a system call, or as it ends.
#pragma once

#include <string>
#include <sys/types.h>

namespace korvel::testing {

// Runs korvel with `command` on the display file `display`, in a session of its
// own when `own_session` (so that it has no controlling terminal even where the
// test has one), traced from its start. Gives its pid stopped at the start, or -1
// (the child reaped) when it did not stop there.
pid_t start_traced_call(const std::string& display, const std::string& command, bool own_session);

}  // namespace korvel::testing
