// The tmux server for the terminal tests; see tmux.h.
#include "support/tmux.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace korvel::testing {
namespace {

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

// Applies the parameters of one SGR sequence to the rendition `cell`.
void apply_sgr(const std::vector<int>& p, CapturedCell& cell) {
  if (p.empty()) {
    cell = CapturedCell{};
    return;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      cell = CapturedCell{};
    } else if (n == 5) {
      cell.blink = true;
    } else if (n == 25) {
      cell.blink = false;
    } else if (n == 7) {
      cell.reverse = true;
    } else if (n == 27) {
      cell.reverse = false;
    } else if (n >= 30 && n <= 37) {
      cell.foreground = n - 30;
    } else if (n >= 90 && n <= 97) {
      cell.foreground = n - 90 + 8;
    } else if (n == 39) {
      cell.foreground = -1;
    } else if (n >= 40 && n <= 47) {
      cell.background = n - 40;
    } else if (n >= 100 && n <= 107) {
      cell.background = n - 100 + 8;
    } else if (n == 49) {
      cell.background = -1;
    } else if ((n == 38 || n == 48) && i + 1 < p.size()) {
      int& colour = n == 38 ? cell.foreground : cell.background;
      if (p[i + 1] == 5 && i + 2 < p.size()) {
        colour = p[i + 2];
        i += 2;
      } else if (p[i + 1] == 2 && i + 4 < p.size()) {
        colour = CapturedCell::kRgb | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        i += 4;
      }
    }
  }
}

}  // namespace

std::string shell_quote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

CapturedPane parse_capture(const std::string& capture, int columns, int rows) {
  CapturedPane pane;
  pane.columns = columns;
  pane.rows = rows;
  pane.cells.assign(static_cast<std::size_t>(columns * rows), CapturedCell{});
  CapturedCell rendition;
  int row = 0, column = 0;
  std::size_t i = 0;
  while (i < capture.size() && row < rows) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::vector<int> parameters;
      int value = 0;
      bool any = false;
      i += 2;
      while (i < capture.size() && ((capture[i] >= '0' && capture[i] <= '9') || capture[i] == ';' || capture[i] == ':')) {
        if (capture[i] == ';' || capture[i] == ':') {
          parameters.push_back(value);
          value = 0;
        } else {
          value = value * 10 + (capture[i] - '0');
        }
        any = true;
        ++i;
      }
      if (any) parameters.push_back(value);
      if (i < capture.size() && capture[i] == 'm') apply_sgr(parameters, rendition);
      ++i;
      continue;
    }
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if (column < columns) {
      CapturedCell cell = rendition;
      cell.text = capture.substr(i, length);
      pane.cells[static_cast<std::size_t>(row * columns + column)] = cell;
    }
    ++column;
    i += length;
  }
  return pane;
}

bool TmuxServer::installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxServer::TmuxServer() {
  char pattern[] = "/tmp/korvel-tmux-XXXXXX";
  directory_ = mkdtemp(pattern);
  socket_ = directory_ + "/socket";
}

TmuxServer::~TmuxServer() {
  if (running_) tmux("kill-server");
  if (std::system(("rm -rf " + shell_quote(directory_)).c_str()) != 0) {
    // Leftover temporary files do no harm.
  }
}

std::string TmuxServer::tmux(const std::string& args) {
  return run_capturing("tmux -S " + shell_quote(socket_) + " " + args + " 2>/dev/null");
}

bool TmuxServer::start(int columns, int rows, const std::string& command) {
  columns_ = columns;
  rows_ = rows;
  // No configuration of the user's, no status line, UTF-8 throughout.
  const std::string args = "-f /dev/null -u new-session -d -x " + std::to_string(columns) + " -y " +
                           std::to_string(rows) + " " + shell_quote(command) + " \\; set-option -g status off";
  run_capturing("LC_ALL=C.UTF-8 tmux -S " + shell_quote(socket_) + " " + args + " 2>&1");
  running_ = true;
  return tmux("list-panes -F '#{pane_width}x#{pane_height}'") ==
         std::to_string(columns) + "x" + std::to_string(rows) + "\n";
}

std::string TmuxServer::signal_done() const { return "tmux -S " + shell_quote(socket_) + " wait-for -S done"; }

bool TmuxServer::wait_done() {
  return std::system(("timeout 10 tmux -S " + shell_quote(socket_) + " wait-for done").c_str()) == 0;
}

CapturedPane TmuxServer::capture() { return parse_capture(tmux("capture-pane -p -e -N"), columns_, rows_); }

void TmuxServer::cursor(int& column, int& row, bool& visible) {
  const std::string out = tmux("display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'");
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
