// A private tmux server for the terminal tests: a pane of a chosen size runs a
// command, `capture-pane` reads what a person would see there (characters and
// colours), `send-keys` types into it. Each test gets its own server and socket.
#pragma once

#include <string>
#include <vector>

#include "support/screen_text.h"

namespace korvel::testing {

class TmuxServer {
 public:
  TmuxServer();
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // Starts the pane, `columns` by `rows`, running `command` with /bin/sh. The
  // command may end with `signal_done()` to tell `wait_done` that it has finished.
  bool start(int columns, int rows, const std::string& command);
  // Ends the server (a new `start` ends the one before); returns once it has gone.
  void stop();
  // A pane was started and the server not stopped since.
  bool running() const { return running_; }
  // The shell text that signals the end of the pane's work.
  std::string signal_done() const;
  // Waits (at most kWaitBound) for the pane to signal; false on a timeout.
  bool wait_done();

  CapturedPane capture();
  // The cursor, 1-based, and whether it is shown.
  void cursor(int& column, int& row, bool& visible);
  // The pane's terminal device.
  std::string pane_tty();
  // tmux key names ("Escape", "F1", "C-a", "M-x") or, with `literal`, text.
  void send_keys(const std::vector<std::string>& keys, bool literal = false);

  const std::string& socket() const { return socket_; }
  // Runs "tmux -S SOCKET ARGS" and returns its standard output.
  std::string tmux(const std::string& args);

 private:
  std::string directory_;
  std::string socket_;
  int columns_ = 80;
  int rows_ = 25;
  bool running_ = false;
};

// Quotes a word for /bin/sh.
std::string shell_quote(const std::string& word);
// Runs a /bin/sh command and returns its standard output.
std::string run_capturing(const std::string& command);

}  // namespace korvel::testing
