// korvel-session: runs a command on a pseudo-terminal of 80x25 whose output goes
// through a terminal emulator into a display of its own, and paints that display
// on the terminal it was started from, so that korvel calls inside see everything
// on the screen. It ends when the command ends, with the command's exit status.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "display_file/display_file.h"
#include "display_file/display_location.h"
#include "display_file/ended_displays.h"
#include "emulator/screen_emulator.h"
#include "machine/display_lease.h"
#include "session/pseudo_terminal.h"
#include "session/session_host.h"
#include "session_protocol/session_answers.h"
#include "session_protocol/session_client.h"
#include "session_protocol/session_protocol.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "terminal/painter.h"
#include "terminal/terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: korvel-session [--] [COMMAND [ARG...]]\n"
    "Runs COMMAND (default: $SHELL, else /bin/sh) on a terminal of 80x25 that korvel\n"
    "sees whole: shadows darken any text, saved screens hold everything on them, and\n"
    "the cursor is where the last output left it. The session ends when COMMAND ends,\n"
    "with its exit status.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The terminal the programs inside are told they run on: one the emulator knows.
constexpr const char* kInsideTerm = "xterm-256color";

// The files of the session's own, removed however the session ends.
struct OwnFiles {
  std::vector<std::string> paths;
  ~OwnFiles() {
    for (const std::string& path : paths) unlink(path.c_str());
  }
};

int fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "korvel-session: %s\n", message.c_str());
  return status;
}

std::string random_token() {
  unsigned char bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the system's randomness the token still differs between sessions.
    const unsigned long long mixed = static_cast<unsigned long long>(getpid()) * 0x9e3779b97f4a7c15ull ^
                                     static_cast<unsigned long long>(time(nullptr));
    std::memcpy(bytes, &mixed, sizeof bytes);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  return token;
}

// What the command inside finds changed in its environment (nullptr removes a
// variable): the display, and the terminal it runs on.
std::vector<std::pair<std::string, const char*>> inside_environment(const std::string& path) {
  return {{"KORVEL_SCREEN", path.c_str()},
          {"TERM", kInsideTerm},
          {"COLORTERM", nullptr},
          {"LINES", nullptr},
          {"COLUMNS", nullptr}};
}

// The command to run: the arguments after the options, else the user's shell.
bool command_from(int argc, char** argv, std::vector<std::string>& command, int& status) {
  int first = 1;
  if (first < argc) {
    const std::string option = argv[first];
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      status = 0;
      return false;
    }
    if (option == "--version") {
      std::printf("korvel-session %s\n", KORVEL_VERSION);
      status = 0;
      return false;
    }
    if (option == "--") {
      ++first;
    } else if (option.size() > 1 && option[0] == '-') {
      status = fail("unknown option " + option + " (see korvel-session --help)", 2);
      return false;
    }
  }
  for (int i = first; i < argc; ++i) command.emplace_back(argv[i]);
  if (command.empty()) {
    const char* shell = std::getenv("SHELL");
    command.emplace_back(shell != nullptr && *shell != '\0' ? shell : "/bin/sh");
  }
  return true;
}

// Sets up the display and the inside and runs the session; its exit status, with
// `end_signal` the signal that ended it, if one did. Its own files are removed
// before it returns.
int host_session(const std::vector<std::string>& command, int tty_fd, const char* named, int& end_signal);

}  // namespace

int main(int argc, char** argv) {
  korvel::open_closed_standard_descriptors();
  std::vector<std::string> command;
  int status = 0;
  if (!command_from(argc, argv, command, status)) return status;

  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd < 0) return fail(std::string("no terminal to run on (/dev/tty: ") + std::strerror(errno) + ")");
  const char* named = std::getenv("KORVEL_SCREEN");
  {
    korvel::SessionIdentity outer;
    if (korvel::find_session(tty_fd, named != nullptr ? named : "", outer)) {
      return fail("already inside a session; a session cannot run inside another");
    }
  }
  korvel::install_signal_handlers(korvel::kTerminalWayOut);
  int end_signal = 0;
  const int exit_status = host_session(command, tty_fd, named, end_signal);
  // The session's own files are gone: a signal that ended it ends the program.
  korvel::end_by_signal(end_signal);
  return exit_status;
}

namespace {

// The display: the file KORVEL_SCREEN names, kept afterwards; else a private one
// of this session's own, removed at the end.
bool display_path(const char* named, OwnFiles& own, std::string& path, std::string& error) {
  std::string directory;
  if (!korvel::private_display_directory(directory, error)) return false;
  korvel::remove_ended_displays(directory);
  if (named != nullptr && *named != '\0') {
    path = named;
    return true;
  }
  path = directory + "/session." + std::to_string(getpid());
  own.paths.push_back(path);
  return true;
}

// Starts the display fresh; `inode` is the display file's, by which calls inside
// know the session.
bool start_display(korvel::DisplayFile& file, unsigned long long& inode, std::string& error) {
  korvel::Display display;
  korvel::DisplayLease lease(file, display);
  if (!lease.begin()) {
    korvel::end_by_pending_signal();
    error = lease.error();
    return false;
  }
  display.state() = korvel::DisplayState::fresh();
  if (!lease.finish()) {
    error = lease.error();
    return false;
  }
  struct stat display_info {};
  if (stat(file.path().c_str(), &display_info) != 0) {
    error = "cannot use the display file " + file.path() + ": " + std::strerror(errno);
    return false;
  }
  inode = static_cast<unsigned long long>(display_info.st_ino);
  return true;
}

// Runs the command inside a session on `file` and hosts it until it ends; its
// exit status, or 127 when it could not be started.
int run_inside(const std::vector<std::string>& command, int tty_fd, korvel::DisplayFile& file,
               korvel::SessionIdentity& identity, int& end_signal) {
  std::string error;
  termios outer_modes{};
  const bool have_modes = tcgetattr(tty_fd, &outer_modes) == 0;
  korvel::PseudoTerminal inside;
  if (!inside.open(have_modes ? &outer_modes : nullptr, error)) return fail(error);
  korvel::SessionAnswers answers;
  if (!answers.create(error)) return fail(error);
  identity.answer_board = answers.fd();
  const korvel::PaintStyle style = korvel::paint_style_from_environment();
  korvel::Terminal outer(tty_fd);
  korvel::ScreenEmulator emulator(style.utf8);
  korvel::SessionHost host(outer, inside, file, answers, emulator, style, identity.token);
  const auto prepare = [&identity] {
    // The command leads the inside's terminal session.
    identity.terminal_session = getpid();
    setenv(korvel::kSessionVariable, korvel::format_session_identity(identity).c_str(), 1);
  };
  if (!host.start_reading(error)) return fail(error);
  if (!inside.spawn(command, inside_environment(file.path()), prepare, error)) return fail(error, 127);
  const int exit_status = host.run();
  end_signal = host.end_signal();
  if (!host.error().empty()) fail(host.error());
  return exit_status;
}

int host_session(const std::vector<std::string>& command, int tty_fd, const char* named, int& end_signal) {
  OwnFiles own;
  std::string path, error;
  if (!display_path(named, own, path, error)) return fail(error);
  korvel::DisplayFile file(path);
  if (!own.paths.empty()) file.set_private();
  korvel::SessionIdentity identity;
  if (!start_display(file, identity.display_inode, error)) return fail(error);
  identity.pid = getpid();
  identity.token = random_token();
  return run_inside(command, tty_fd, file, identity, end_signal);
}

}  // namespace
