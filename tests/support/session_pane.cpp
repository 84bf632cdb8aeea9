// The session tests' fixture; see session_pane.h.
#include "support/session_pane.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "support/required_tools.h"

namespace korvel::testing {
namespace {

std::string binary_directory() {
  const std::string binary = KORVEL_SESSION_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

// Polls `done` every 20 ms for up to `bound_ms`.
template <typename Condition>
bool poll_for(int bound_ms, Condition done) {
  for (int waited = 0; waited < bound_ms; waited += 20) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

void SessionPane::SetUp() {
  KORVEL_SKIP_WITHOUT("tmux");
}

void SessionPane::TearDown() {
  if (!tmux_.running() || !read_file("status").empty()) return;
  const std::string pane = tmux_.tmux("display-message -p '#{pane_pid}'");
  if (pane.empty()) return;
  const std::string shell = pane.substr(0, pane.find('\n'));
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  for (pid_t child; children >> child;) {
    std::ifstream name("/proc/" + std::to_string(child) + "/comm");
    std::string comm;
    if (std::getline(name, comm) && comm == "korvel-session") {
      // The session hangs its inside up and ends; the pane then writes its status.
      kill(child, SIGTERM);
      wait_for_file("status");
    }
  }
}

void SessionPane::start(const std::string& before, int columns, int rows, const std::string& session) {
  const std::string command = "export KORVEL_SCREEN=" + shell_quote(display_path()) +
                              " COMSPEC=/bin/sh LC_ALL=C.UTF-8 TERM=screen PS1='$ ' PATH=" +
                              shell_quote(binary_directory()) + ":$PATH; cd " + shell_quote(directory()) +
                              "; stty -a > stty.before; " + before + session +
                              "; echo $? > status; stty -a > stty.after; exec sleep 60";
  ASSERT_TRUE(tmux_.start(columns, rows, command));
  // The prompt on the outer pane (whose capture drops trailing blanks).
  ASSERT_TRUE(pane_shows("$")) << "the shell inside did not start";
}

void SessionPane::type(const std::string& line) {
  tmux_.send_keys({line}, true);
  tmux_.send_keys({"Enter"});
}

bool SessionPane::display_shows(const std::string& text, int bound_ms) {
  return poll_for(bound_ms, [&] { return korvel_screen({"dump"}).out.find(text) != std::string::npos; });
}

bool SessionPane::row_becomes(int row, const std::string& text) {
  return poll_for(8000, [&] { return trimmed_row(row) == text; });
}

bool SessionPane::pane_shows(const std::string& text) {
  return poll_for(8000, [&] { return tmux_.tmux("capture-pane -p").find(text) != std::string::npos; });
}

bool SessionPane::pane_format_becomes(const std::string& format, const std::string& value) {
  return poll_for(8000, [&] { return tmux_.tmux("display-message -p " + shell_quote(format)) == value + "\n"; });
}

std::string SessionPane::wait_for_file(const std::string& name) {
  std::string text;
  poll_for(8000, [&] { return !(text = read_file(name)).empty(); });
  return text;
}

void SessionPane::run_inside(const std::string& line) {
  type(line + "; echo FIN''ISHED-" + std::to_string(++runs_));
  ASSERT_TRUE(display_shows("FINISHED-" + std::to_string(runs_))) << line;
}

std::uint8_t SessionPane::char_at(const DisplayState& state, int column, int row) {
  return state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)];
}

std::uint8_t SessionPane::attribute_at(const DisplayState& state, int column, int row) {
  return state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
}

}  // namespace korvel::testing
