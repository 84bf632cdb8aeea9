// The tmux server for the terminal tests; see tmux.h.
#include "support/tmux.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temporary_directory.h"
#include "support/wait_until.h"

namespace korvel::testing {

// Runs a private tmux server through shell commands that name its own socket. The constructor
// makes the directory for that socket, start opens a pane of a fixed size, and the other calls
// query that pane or type into it, their output coming back as text. Both start and the destructor
// go through stop, which gives the old server time to exit before the socket is used again or
// removed.
std::string run_capturing(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string shell_quote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
      // 'it'\''s'.
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

TmuxServer::TmuxServer() {
  directory_ = make_temporary_directory("korvel-tmux");
  socket_ = directory_ + "/socket";
}

TmuxServer::~TmuxServer() {
  stop();
  if (std::system(("rm -rf " + shell_quote(directory_)).c_str()) != 0) {
    // Leftover temporary files do no harm.
  }
}

std::string TmuxServer::tmux(const std::string& args) {
  return run_capturing("tmux -S " + shell_quote(socket_) + " " + args + " 2>/dev/null");
}

void TmuxServer::stop() {
  if (!running_) return;
  running_ = false;
  // Asked before the kill, since no server is left to answer afterwards. Empty output gives 0, and
  // then there is no process to wait for.
  const int pid = std::atoi(tmux("display-message -p '#{pid}'").c_str());
  tmux("kill-server");
  // A server still on its way out would take the next session's start for itself.
  if (pid <= 0) return;
  const auto gone = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a closing one, so the
    // last one counts. The state letter is two characters on, as in "42 (tmux: server) S". A
    // zombie counts as gone, and so does a stat file that cannot be read.
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
  };
  wait_until(gone, kWaitBound, std::chrono::milliseconds(10));
}

bool TmuxServer::start(int columns, int rows, const std::string& command) {
  stop();
  columns_ = columns;
  rows_ = rows;
  // No configuration of the user's, no status line, UTF-8 throughout.
  const std::string args = "-f /dev/null -u new-session -d -x " + std::to_string(columns) + " -y " +
                           std::to_string(rows) + " " + shell_quote(command) + " \\; set-option -g status off";
  run_capturing("LC_ALL=C.UTF-8 tmux -S " + shell_quote(socket_) + " " + args + " 2>&1");
  // Set before the size check, so that stop still ends the server when this returns false.
  running_ = true;
  return tmux("list-panes -F '#{pane_width}x#{pane_height}'") ==
         std::to_string(columns) + "x" + std::to_string(rows) + "\n";
}

std::string TmuxServer::signal_done() const { return "tmux -S " + shell_quote(socket_) + " wait-for -S done"; }

bool TmuxServer::wait_done() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(kWaitBound).count();
  // The timeout command exits with a nonzero status when the time runs out, which gives false
  // here.
  return std::system(("timeout " + std::to_string(seconds) + " tmux -S " + shell_quote(socket_) + " wait-for done").c_str()) ==
         0;
}

CapturedPane TmuxServer::capture() { return parse_capture(tmux("capture-pane -p -e -N"), columns_, rows_); }

void TmuxServer::cursor(int& column, int& row, bool& visible) {
  const std::string out = tmux("display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'");
  // If tmux prints nothing, these values give column 0 and row 0, outside the 1-based range, and a
  // hidden cursor.
  int x = -1, y = -1, flag = 0;
  std::sscanf(out.c_str(), "%d %d %d", &x, &y, &flag);
  column = x + 1;
  row = y + 1;
  visible = flag != 0;
}

std::string TmuxServer::pane_tty() {
  std::string out = tmux("display-message -p '#{pane_tty}'");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxServer::send_keys(const std::vector<std::string>& keys, bool literal) {
  std::string args = literal ? "send-keys -l" : "send-keys";
  for (const std::string& k : keys) {
    args.push_back(' ');
    args += shell_quote(k);
  }
  tmux(args);
}

}  // namespace korvel::testing
