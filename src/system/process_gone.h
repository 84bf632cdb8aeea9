// Whether a process has ended, as the calls, the session and the sweep of ended
// displays ask it of each other: only a process the system says does not exist is
// gone; one that cannot be asked about (another user's, say) is taken to be alive.
#pragma once

#include <cerrno>
#include <csignal>

namespace korvel {

inline bool process_gone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace korvel
