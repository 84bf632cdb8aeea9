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

#include "machine/display_file.h"
#include "machine/display_location.h"
#include "machine/ended_displays.h"
#include "terminal/painter.h"
#include "session_protocol/session_answers.h"
#include "session_protocol/session_client.h"
#include "session_protocol/session_protocol.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "terminal/terminal.h"
#include "session/pseudo_terminal.h"
#include "emulator/screen_emulator.h"
#include "session/session_host.h"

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

int host_session(const std::vector<std::string>& command, int tty_fd, const char* named, int& end_signal) {
  // The display: the file KORVEL_SCREEN names, kept afterwards; else a private
  // one of this session's own, removed at the end.
  std::string directory, path, error;
  if (!korvel::private_display_directory(directory, error)) return fail(error);
  korvel::remove_ended_displays(directory);
  OwnFiles own;
  const bool path_named = named != nullptr && *named != '\0';
  if (path_named) {
    path = named;
  } else {
    path = directory + "/session." + std::to_string(getpid());
    own.paths.push_back(path);
  }
  korvel::DisplayFile file(path);
  if (!path_named) file.set_private();
  {
    korvel::DisplayState ignored;
    if (file.lock_and_read(ignored) != korvel::DisplayFile::Taken::kRead) {
      korvel::end_by_pending_signal();
      return fail(file.error());
    }
    const bool written = file.write_back(korvel::DisplayState::fresh());
    file.unlock();
    if (!written) return fail(file.error());
  }
  // Calls inside know the session by its display file's inode.
  struct stat display_info {};
  if (stat(path.c_str(), &display_info) != 0) {
    return fail("cannot use the display file " + path + ": " + std::strerror(errno));
  }

  termios outer_modes{};
  const bool have_modes = tcgetattr(tty_fd, &outer_modes) == 0;
  korvel::PseudoTerminal inside;
  if (!inside.open(have_modes ? &outer_modes : nullptr, error)) return fail(error);
  korvel::SessionIdentity identity;
  identity.pid = getpid();
  identity.display_inode = static_cast<unsigned long long>(display_info.st_ino);
  identity.token = random_token();
  korvel::SessionAnswers answers;
  if (!answers.create(error)) return fail(error);
  identity.answer_board = answers.fd();

  const korvel::PaintStyle style = korvel::paint_style_from_environment();
  korvel::Terminal outer(tty_fd);
  korvel::ScreenEmulator emulator(style.utf8);
  int exit_status;
  {
    korvel::SessionHost host(outer, inside, file, answers, emulator, style, identity.token);
    if (!inside.spawn(command,
                      {{"KORVEL_SCREEN", path.c_str()},
                       {"TERM", kInsideTerm},
                       {"COLORTERM", nullptr},
                       {"LINES", nullptr},
                       {"COLUMNS", nullptr}},
                      [&identity] {
                        // The command leads the inside's terminal session.
                        identity.terminal_session = getpid();
                        setenv(korvel::kSessionVariable, korvel::format_session_identity(identity).c_str(), 1);
                      },
                      error)) {
      return fail(error, 127);
    }
    exit_status = host.run();
    error = host.error();
    end_signal = host.end_signal();
  }
  if (!error.empty()) fail(error);
  return exit_status;
}

}  // namespace
