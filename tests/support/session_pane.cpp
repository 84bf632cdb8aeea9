// The session tests' fixture; see session_pane.h.
#include "support/session_pane.h"

#include <csignal>
#include <fstream>

namespace korvel::testing {
namespace {

// Drives a session in a tmux pane through its whole life. The start call launches it and waits for
// the prompt, lines are then typed into the outer pane, and results are polled from the session's
// display, the pane or files until they match or a time bound passes. An empty status file tells
// TearDown that a session may still need ending.
std::string binary_directory() {
  const std::string binary = KORVEL_SESSION_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

}  // namespace

void SessionPane::TearDown() {
  if (!tmux_.running() || !read_file("status").empty()) return;
  const std::string pane = tmux_.tmux("display-message -p '#{pane_pid}'");
  if (pane.empty()) return;
  const std::string shell = pane.substr(0, pane.find('\n'));
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  for (pid_t child; children >> child;) {
    std::ifstream name("/proc/" + std::to_string(child) + "/comm");
    std::string comm;
    // The kernel cuts comm to 15 characters, so this 14-character name compares whole.
    if (std::getline(name, comm) && comm == "korvel-session") {
      // The session hangs its inside up and ends; the pane then writes its status.
      kill(child, SIGTERM);
      wait_for_file("status");
    }
  }
}

void SessionPane::start(const std::string& before, int columns, int rows, const std::string& session) {
  // The directory of the built binaries goes first in PATH, ahead of installed copies. The final
  // sleep keeps the pane open once the status is written.
  const std::string command = korvel_environment() + "export PS1='$ ' PATH=" + shell_quote(binary_directory()) +
                              ":$PATH; stty -a > stty.before; " + before + session +
                              "; echo $? > status; stty -a > stty.after; exec sleep 60";
  ASSERT_TRUE(tmux_.start(columns, rows, command));
  // The prompt on the outer pane (whose capture drops trailing blanks).
  ASSERT_TRUE(pane_shows("$")) << "the shell inside did not start";
}

void SessionPane::type(const std::string& line) {
  // Sent literally, so a line that spells a key name stays text; Enter must be a key, hence the
  // second call.
  tmux_.send_keys({line}, true);
  tmux_.send_keys({"Enter"});
}

bool SessionPane::display_shows(const std::string& text, std::chrono::milliseconds bound) {
  return wait_until([&] { return korvel_screen({"dump"}).out.find(text) != std::string::npos; }, bound);
}

bool SessionPane::row_becomes(int row, const std::string& text) {
  return wait_until([&] { return trimmed_row(row) == text; }, kWaitBound);
}

bool SessionPane::pane_format_becomes(const std::string& format, const std::string& value) {
  return wait_until([&] { return tmux_.tmux("display-message -p " + shell_quote(format)) == value + "\n"; },
                    kWaitBound);
}

std::string SessionPane::wait_for_file(const std::string& name) {
  std::string text;
  wait_until([&] { return !(text = read_file(name)).empty(); }, kWaitBound);
  return text;
}

void SessionPane::run_inside(const std::string& line) {
  // The shell drops the empty quotes, so only the output reads FINISHED-1, and the counter keeps
  // an earlier run's word from matching.
  type(line + "; echo FIN''ISHED-" + std::to_string(++runs_));
  ASSERT_TRUE(display_shows("FINISHED-" + std::to_string(runs_))) << line;
}

std::uint8_t SessionPane::char_at(const DisplayState& state, int column, int row) {
  // Each cell is a character byte, then an attribute byte: column 1 of row 2 is at 160, its
  // attribute at 161.
  return state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)];
}

std::uint8_t SessionPane::attribute_at(const DisplayState& state, int column, int row) {
  return state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
}

}  // namespace korvel::testing
