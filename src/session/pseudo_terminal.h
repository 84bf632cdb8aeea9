// The session's inside: a pseudo-terminal of exactly 80x25 and the command that
// runs on it, in a new session with the pseudo-terminal as its controlling
// terminal. The session host holds the master side.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

namespace korvel {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens the pair; the inside starts with `modes` (the outer terminal's, so that
  // its erase and interrupt keys mean the same), or the system's when null.
  bool open(const termios* modes, std::string& error);
  int master() const { return master_; }

  // Runs `command` on the inside with `environment` changes (a value of nullptr
  // removes the variable); `prepare` runs in the child, once it leads the inside's
  // terminal session, just before the command starts. False, with `error` set,
  // when the command could not be started.
  bool spawn(const std::vector<std::string>& command,
             const std::vector<std::pair<std::string, const char*>>& environment,
             const std::function<void()>& prepare, std::string& error);
  pid_t child() const { return child_; }

 private:
  int master_ = -1;
  std::string slave_path_;
  termios modes_{};
  bool have_modes_ = false;
  pid_t child_ = -1;
};

// A wait status as a shell shows it: the exit code, or 128 + the signal.
int exit_status_of(int wait_status);

}  // namespace korvel
