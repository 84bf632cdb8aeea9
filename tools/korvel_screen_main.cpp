// korvel-screen: looks at and sets up the display that korvel draws on (the same
// KORVEL_SCREEN): reset it, load a screen-save file into it, dump it, describe it,
// paint it on the terminal again.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/display.h"
#include "platform/display_file.h"
#include "platform/display_location.h"
#include "platform/painter.h"
#include "platform/session_client.h"
#include "platform/terminal.h"
#include "platform/terminal_colours.h"
#include "tools/screen_dump.h"

namespace {

constexpr const char* kUsage =
    "usage: korvel-screen reset | load FILE | dump [--format text|raw|ansi|html] | info | show\n"
    "  reset   make the display a fresh one\n"
    "  load    the display's cells take the first 4000 bytes of FILE (a screen-save file)\n"
    "  dump    print the display: text (25 lines of 80 characters, UTF-8), raw (4000 bytes),\n"
    "          ansi (coloured for a terminal; 24-bit when COLORTERM is truecolor or 24bit)\n"
    "          or html (a standalone page that looks like the PC screen)\n"
    "  info    the cursor, its shape, the video mode, Ctrl-Break checking and pending keys\n"
    "  show    paint the whole display on the terminal again\n"
    "The display is the file named by KORVEL_SCREEN, else the terminal session's own.\n";

// Returns exit status 2, for a wrong command line, so that main can report and leave in one
// statement. machine_error does the same with 1, for files, displays and terminals that fail.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "korvel-screen: %s (see korvel-screen --help)\n", message.c_str());
  return 2;
}

int machine_error(const std::string& message) {
  std::fprintf(stderr, "korvel-screen: %s\n", message.c_str());
  return 1;
}

// write may take fewer bytes than offered, as a pipe often does, so the loop goes on from `done`
// until all are out. On false, some bytes may already have been written.
bool write_stdout(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the first 4000 bytes of a screen-save file; false when it is shorter.
bool read_screen_image(const std::string& name, std::array<std::uint8_t, korvel::kCellBytes>& image,
                       std::string& error) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  // One read may return less than asked for. End of file and a read error both end the loop, and
  // the count below then decides: a file of 3999 bytes is refused, while one of 4096 gives its
  // first 4000.
  while (done < image.size()) {
    const ssize_t n = read(fd, image.data() + done, image.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  if (done < image.size()) {
    // The 4000 is spelled out here and in kUsage, while the array's size comes from kCellBytes;
    // they must change together.
    error = name + " holds " + std::to_string(done) + " bytes; a screen needs 4000";
    return false;
  }
  return true;
}

// Sends the whole display, cursor included, to the terminal in one write.
int show_on_terminal(int tty_fd, const korvel::DisplayState& state) {
  const korvel::Terminal terminal(tty_fd);
  if (!terminal.present()) return machine_error("no terminal to show the display on");
  if (!terminal.paints()) return machine_error("this terminal cannot show the display (TERM is unset or dumb)");
  korvel::Display display(state);
  korvel::Painter painter(korvel::paint_style_from_environment());
  int columns, rows;
  terminal.size(columns, rows);
  std::string bytes;
  // paint only fills `bytes`; the terminal gets nothing until write_all below, after both checks
  // on the terminal have passed.
  painter.paint(display, columns, rows, bytes);
  if (!terminal.write_all(bytes)) return machine_error("cannot write to the terminal");
  return 0;
}

}  // namespace

// Works in a fixed order: check the arguments, read the file to load, find the display, pass the
// session's barrier, lock and read, act, write back, unlock, release the session. Mistakes in the
// command line and a FILE that is too short are thus reported before the display is touched.
int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usage_error("a command is missing");
  const std::string_view command = args[0];
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("korvel-screen %s\n", KORVEL_VERSION);
    return 0;
  }

  std::string format = "text";
  std::string load_name;
  if (command == "dump") {
    for (std::size_t i = 1; i < args.size(); ++i) {
      // A "--format" that ends the line has no value to take and is reported as an unknown
      // argument. When the option is repeated, the last one counts.
      if (args[i] == "--format" && i + 1 < args.size()) {
        format = args[++i];
      } else if (args[i].rfind("--format=", 0) == 0) {
        // 9 is the length of "--format=".
        format = args[i].substr(9);
      } else {
        return usage_error("unknown argument to dump: " + std::string(args[i]));
      }
    }
    if (!korvel::is_dump_format(format)) return usage_error("unknown dump format: " + format);
  } else if (command == "load") {
    // The count includes the command itself: "load" and its FILE make 2.
    if (args.size() != 2) return usage_error("load takes one FILE");
    load_name = args[1];
  } else if (command == "reset" || command == "info" || command == "show") {
    if (args.size() != 1) return usage_error(std::string(command) + " takes no arguments");
  } else {
    return usage_error("unknown command: " + std::string(command));
  }

  std::array<std::uint8_t, korvel::kCellBytes> image{};
  std::string error;
  if (!load_name.empty() && !read_screen_image(load_name, image, error)) return machine_error(error);

  // The terminal is opened by name, so that the display is still found when standard output is
  // redirected, as in a dump to a file. A failed open is not an error here: the -1 is passed on,
  // and `show` tests for a terminal itself.
  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string path;
  if (!korvel::find_display_path(tty_fd, path, error)) return machine_error(error);
  korvel::DisplayFile file(path);
  korvel::DisplayState state;
  // Inside a session, everything written before is in the display first, and the
  // session takes the display back afterwards.
  korvel::Terminal terminal(tty_fd);
  korvel::SessionIdentity session;
  bool in_session = korvel::find_session(tty_fd, path, session);
  if (in_session) {
    terminal.take_modes(true);
    std::string typed;
    // The result replaces in_session: when the barrier is not passed, the command goes on as if
    // outside a session and marks no release later.
    in_session = korvel::pass_session_barrier(terminal, session, typed);
  }
  // Reading comes after the barrier, or the state could lack what the session wrote before. For
  // reset and load the lock is held until after write_back, so that no other holder of the lock
  // can change the display between the read and the write.
  file.lock_and_read(state);

  bool changed = false;
  if (command == "reset") {
    state = korvel::DisplayState::fresh();
    changed = true;
  } else if (command == "load") {
    // Only the cells are replaced; the cursor and the rest of the state stay as read, whereas
    // reset replaces everything.
    state.video_cells = image;
    changed = true;
  } else if (command == "dump") {
    // An ansi dump is asked for by name: it has colours even where NO_COLOR is set.
    korvel::ColourMode colours = korvel::colour_mode_from_environment();
    if (colours == korvel::ColourMode::kNone) colours = korvel::ColourMode::kAnsi16;
    if (!write_stdout(korvel::dump_display(state, format, colours))) return machine_error("cannot write the dump");
  } else if (command == "show") {
    // The state is already in a local variable, so the lock and the session are given up before
    // painting, and a slow terminal keeps no one waiting. This branch returns by itself and does
    // not reach the common ending below.
    file.unlock();
    if (in_session) korvel::mark_session_release(terminal, session);
    return show_on_terminal(tty_fd, state);
  } else {
    if (!write_stdout(korvel::describe_display(state))) return machine_error("cannot write the description");
  }
  // write_back runs only after reset or load; for dump and info `written` is true without touching
  // the file.
  const bool written = !changed || file.write_back(state);
  file.unlock();
  if (in_session) korvel::mark_session_release(terminal, session);
  // A failed write is reported last, after the unlock and the session's release, so both happen
  // whether or not the write succeeded.
  return written ? 0 : machine_error(file.error());
}
