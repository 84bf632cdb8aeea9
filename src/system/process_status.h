// What the system tells of another process (Linux: /proc/PID/stat): its name, its
// state and its parent, read in one place for every part that asks.
#pragma once

#include <string>

namespace korvel {

struct ProcessStatus {
  std::string name;  // the program's name as the system keeps it (at most 15 bytes)
  char state = '?';  // R running, S and D asleep, T stopped, t stopped by a tracer, Z ended
  long parent = 0;
};

// False when the system does not tell (no such process, or no /proc).
bool read_process_status(long pid, ProcessStatus& status);
// The state in words for a message: "stopped", "running", "asleep" or "ended";
// empty for a state without a word.
const char* process_state_words(char state);

}  // namespace korvel
