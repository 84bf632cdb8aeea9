// The terminal tests' pane fixture; see korvel_pane.h.
#include "support/korvel_pane.h"

#include <sstream>
#include <string>

#include "support/required_tools.h"

namespace korvel::testing {

void KorvelPane::SetUp() { KORVEL_SKIP_WITHOUT("tmux"); }

std::string KorvelPane::korvel_environment(const std::string& term) const {
  return "export KORVEL_SCREEN=" + shell_quote(display_path()) + " COMSPEC=/bin/sh LC_ALL=C.UTF-8 TERM=" + term +
         "; cd " + shell_quote(directory()) + "; ";
}

void KorvelPane::start(const std::string& body) {
  // The echo puts one newline into "done", enough for appears(), which takes an empty file as not
  // there yet. The exec'd sleep keeps the pane up for 60 seconds, so it can still be captured
  // after `body` ends.
  ASSERT_TRUE(tmux_.start(80, 25, korvel_environment() + body + "; echo > done; exec sleep 60"));
}

bool KorvelPane::appears(const std::string& name, std::chrono::milliseconds bound) {
  return wait_until([&] { return !read_file(name).empty(); }, bound);
}

bool KorvelPane::pane_shows(const std::string& text, std::chrono::milliseconds bound) {
  return wait_until([&] { return tmux_.tmux("capture-pane -p").find(text) != std::string::npos; }, bound);
}

std::string KorvelPane::pane_row(int row) {
  std::string line = tmux_.tmux("capture-pane -p -S " + std::to_string(row - 1) + " -E " + std::to_string(row - 1));
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

std::string KorvelPane::pane_modes() { return run_capturing("stty -a -F " + shell_quote(tmux_.pane_tty()) + " 2>&1"); }

bool KorvelPane::has_mode(const std::string& modes, const std::string& mode) {
  std::istringstream words(modes);
  for (std::string word; words >> word;) {
    // Whole words are compared, so "icanon" is not found in a listing that holds "-icanon".
    if (word == mode) return true;
  }
  return false;
}

std::string KorvelPane::k() const { return shell_quote(KORVEL_BINARY); }

}  // namespace korvel::testing
