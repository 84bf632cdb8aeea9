// xterm under Xvfb as the reference terminal; see xterm_screens.h.
#include "support/xterm_screens.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/required_tools.h"
#include "support/temporary_directory.h"
#include "support/tmux.h"

namespace korvel::testing {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Reads the display number Xvfb writes on `fd` once it is ready; -1 if it does not.
int read_display_number(int fd) {
  std::string text;
  for (int waited = 0; waited < 20000 && text.find('\n') == std::string::npos;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      waited += 100;
      continue;
    }
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text.find('\n') == std::string::npos ? -1 : std::atoi(text.c_str());
}

std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

XtermScreens::XtermScreens() {
  directory_ = make_temporary_directory("korvel-xterm");
  if (!tool_installed("xterm") || !tool_installed("Xvfb")) return;
  int ready[2];
  if (pipe(ready) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  if (server_ > 0) display_ = read_display_number(ready[0]);
  close(ready[0]);
}

XtermScreens::~XtermScreens() {
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  if (std::system(("rm -rf " + shell_quote(directory_)).c_str()) != 0) {
    // Leftover temporary files do no harm.
  }
}

std::optional<std::vector<CapturedPane>> XtermScreens::play(const std::vector<std::string>& streams) {
  const std::string printed = directory_ + "/printed";
  std::remove(printed.c_str());
  // Each stream ends with the print of the whole screen: the scrolling region
  // reset first, as the print covers only the region. xterm starts a printer
  // command for every print and does not wait for it, so the shell waits for
  // each print to be written before the next stream. The terminal's answers to
  // what streams ask of it are not echoed, in none of the players.
  std::string script = "stty -echo\nn=0\nfor f in";
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string name = directory_ + "/stream" + std::to_string(i);
    std::ofstream(name, std::ios::binary) << streams[i] << "\x1b[r\x1b[0i";
    script += ' ';
    script += shell_quote(name);
  }
  script += "; do printf '\\033c'; cat \"$f\"; n=$((n+" + std::to_string(kRows) + ")); t=0\n" +
            "  while [ \"$(cat " + shell_quote(printed) + " 2>/dev/null | wc -l)\" -lt $n ] && [ $t -lt 2000 ]; do " +
            "sleep 0.01; t=$((t+1)); done\ndone\n";
  const std::string script_path = directory_ + "/play.sh";
  std::ofstream(script_path) << script;
  const std::string command =
      "DISPLAY=:" + std::to_string(display_) + " LC_ALL=C.UTF-8 timeout 120 xterm -geometry 80x25 -u8 " +
      "-xrm 'XTerm*printAttributes: 2' -xrm " + shell_quote("XTerm*printerCommand: cat >> " + printed) +
      " -e sh " + shell_quote(script_path) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  const std::string text = read_whole_file(printed);
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) != streams.size() * kRows) {
    return std::nullopt;
  }
  std::vector<CapturedPane> screens;
  std::size_t at = 0;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    std::size_t used = 0;
    screens.push_back(parse_capture(text.substr(at), kColumns, kRows, CaptureForm::kRenditionPerCell, &used));
    at += used;
    // xterm holds bold's ANSI colours as their bright forms and prints a bold
    // cell's foreground from 9 up (24-bit ones too) 8 below the one it holds:
    // the 8 goes back on. A printed 8 is from 8 (dark grey) or 16 (black), and a
    // printed 0-7 from 30-37 (made bright) or 38;5;0-7 (left dark): such cells
    // read as the former.
    for (CapturedCell& cell : screens.back().cells) {
      if (cell.bold && cell.foreground > 8) cell.foreground += 8;
    }
  }
  return screens;
}

}  // namespace korvel::testing
