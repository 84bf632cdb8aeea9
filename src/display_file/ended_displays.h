// Clearing the private display directory of the display files of sessions that
// have ended, which would otherwise pile up there: done by a call that makes a new
// file there, so that it costs nothing on every other call.
#pragma once

#include <string>

namespace korvel {

// Removes from `dir` the files TTY.SESSION whose session has ended (its leader is
// gone, so no process has that terminal as its controlling terminal any more and
// no call can name the file again), and session.PID and answers.PID (a session's
// answer board) whose session host is gone.
// Left alone: every other name, what is not a regular file or belongs to another
// user, and any file whose lock someone holds.
void remove_ended_displays(const std::string& dir);

}  // namespace korvel
