// korvel-session and tmux playing streams; see stream_players.h.
#include "support/stream_players.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "support/program.h"
#include "support/tmux.h"
#include "support/wait_until.h"

namespace korvel::testing {
namespace {

// Writes the streams as files of `directory` and gives a shell loop over them:
// each after a reset, followed by `after` (with "$f" the stream's file).
std::string stream_loop(const std::string& directory, const std::vector<std::string>& streams,
                        const std::string& after) {
  std::string loop = "stty -echo; for f in";
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string name = directory + "/stream" + std::to_string(i);
    std::ofstream(name, std::ios::binary) << streams[i];
    loop += ' ';
    loop += shell_quote(name);
  }
  return loop + "; do printf '\\033c'; cat \"$f\"; " + after + "; done";
}

// Runs `command` in an 80x25 pane and waits for its end: a session among it has
// ended, its leak check at exit included, before the pane goes.
bool run_in_pane(TmuxServer& tmux, const std::string& directory, const std::string& command) {
  if (!tmux.start(80, 25, command + "; touch " + shell_quote(directory + "/done") + "; exec sleep 60")) return false;
  // Many streams, each dumped by a program, under the sanitizers: minutes.
  return wait_until([&] { return static_cast<bool>(std::ifstream(directory + "/done")); }, std::chrono::minutes(3));
}

std::string binary_directory() {
  const std::string binary = KORVEL_SESSION_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

}  // namespace

std::optional<std::vector<DisplayCells>> play_in_session(const std::vector<std::string>& streams) {
  ProgramFixture files;
  TmuxServer tmux;
  const std::string& directory = files.directory();
  std::ofstream(directory + "/play.sh")
      << stream_loop(directory, streams, "korvel-screen dump --format raw > \"$f.cells\"");
  const std::string command = "export KORVEL_SCREEN=" + shell_quote(files.display_path()) +
                              " LC_ALL=C.UTF-8 PATH=" + shell_quote(binary_directory()) + ":$PATH; korvel-session sh " +
                              shell_quote(directory + "/play.sh");
  if (!run_in_pane(tmux, directory, command)) return std::nullopt;
  std::vector<DisplayCells> screens;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string cells = files.read_file("stream" + std::to_string(i) + ".cells");
    if (cells.size() != kCellBytes) return std::nullopt;
    DisplayCells screen{};
    std::copy(cells.begin(), cells.end(), screen.begin());
    screens.push_back(screen);
  }
  return screens;
}

std::optional<std::vector<CapturedPane>> play_in_tmux(const std::vector<std::string>& streams) {
  ProgramFixture files;
  TmuxServer tmux;
  const std::string& directory = files.directory();
  // The pane's title, set after the stream, tells that tmux has read all of it.
  const std::string t = "tmux -S " + shell_quote(tmux.socket());
  std::ofstream(directory + "/play.sh") << stream_loop(
      directory, streams,
      "printf '\\033]2;%s\\007' \"$f\"; until [ \"$(" + t + " display -p '#{pane_title}')\" = \"$f\" ]; do sleep 0.01; "
      "done; " + t + " capture-pane -p -e -N > \"$f.pane\"");
  if (!run_in_pane(tmux, directory, "LC_ALL=C.UTF-8 sh " + shell_quote(directory + "/play.sh"))) return std::nullopt;
  std::vector<CapturedPane> screens;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    screens.push_back(parse_capture(files.read_file("stream" + std::to_string(i) + ".pane"), 80, 25));
  }
  return screens;
}

}  // namespace korvel::testing
