// korvel-screen: looks at and sets up the display that korvel draws on (the same
// KORVEL_SCREEN): reset it, load a screen-save file into it, dump it, describe it,
// paint it on the terminal again.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display/display.h"
#include "display_file/display_file.h"
#include "display_file/display_location.h"
#include "machine/display_lease.h"
#include "session_protocol/session_client.h"
#include "system/fd_io.h"
#include "system/standard_descriptors.h"
#include "terminal/painter.h"
#include "terminal/terminal.h"
#include "terminal/terminal_colours.h"
#include "tools/cp437_font.h"
#include "tools/dump_options.h"
#include "tools/png_writer.h"
#include "tools/screen_dump.h"
#include "tools/screen_picture.h"

namespace {

constexpr const char* kUsage =
    "usage: korvel-screen reset | load FILE | dump [--format FORMAT] [-o FILE] | info | show\n"
    "  reset   make the display a fresh one\n"
    "  load    the display's cells take the first 4000 bytes of FILE (a screen-save file)\n"
    "  dump    print the display, or write it to FILE: text (25 lines of 80 characters,\n"
    "          UTF-8), raw (4000 bytes), ansi (coloured for a terminal; 24-bit when\n"
    "          COLORTERM is truecolor or 24bit), html (a standalone page that looks like\n"
    "          the PC screen) or png (a picture of 8x16 cells, 640x400 pixels; with\n"
    "          --scale N, 1 to 8, N times that; glyphs from the .hex font --font FONT,\n"
    "          else KORVEL_FONT, else GNU Unifont's unifont.hex)\n"
    "  info    the cursor, its shape, the video mode, Ctrl-Break checking, pending keys\n"
    "          and whether the terminal is taken as not answering cursor reports\n"
    "  show    paint the whole display on the terminal again\n"
    "The display is the file named by KORVEL_SCREEN, else the terminal session's own.\n";

constexpr const char* kOutputClosed = "standard output is closed";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "korvel-screen: %s (see korvel-screen --help)\n", message.c_str());
  return 2;
}

int machine_error(const std::string& message) {
  std::fprintf(stderr, "korvel-screen: %s\n", message.c_str());
  return 1;
}

bool write_all(int fd, const std::string& bytes) { return korvel::write_all(fd, bytes.data(), bytes.size()); }

bool write_stdout(const std::string& bytes) { return write_all(STDOUT_FILENO, bytes); }

// The dump to standard output, or to the file named by -o.
int write_dump(const std::string& output, const std::string& bytes) {
  if (output.empty()) return write_stdout(bytes) ? 0 : machine_error("cannot write the dump");
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return machine_error("cannot open " + output + ": " + std::strerror(errno));
  const bool written = write_all(fd, bytes);
  const int saved_errno = errno;
  if (close(fd) != 0 || !written) {
    return machine_error("cannot write " + output + ": " + std::strerror(written ? errno : saved_errno));
  }
  return 0;
}

// The display as a PNG picture in `font`.
int picture_dump(const korvel::DisplayState& state, const korvel::Cp437Font& font, const korvel::DumpOptions& options) {
  std::string png, error;
  if (!korvel::encode_png(korvel::draw_screen_picture(state, font, options.scale), png, error)) {
    return machine_error(error);
  }
  return write_dump(options.output, png);
}

// Reads the first 4000 bytes of a screen-save file; false when it is shorter.
bool read_screen_image(const std::string& name, std::array<std::uint8_t, korvel::kCellBytes>& image,
                       std::string& error) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    error = name + " is a directory, not a screen-save file";
    return false;
  }
  const ssize_t done = korvel::read_all(fd, image.data(), image.size());
  if (done < 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  close(fd);
  if (static_cast<std::size_t>(done) < image.size()) {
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
  painter.paint(display, columns, rows, bytes);
  if (!terminal.write_all(bytes)) return machine_error("cannot write to the terminal");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const korvel::ClosedDescriptors closed = korvel::open_closed_standard_descriptors();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usage_error("a command is missing");
  const std::string_view command = args[0];
  // What goes to a standard output that was closed would be lost: an error, found
  // before the display is read.
  if (closed.output && (command == "--help" || command == "-h" || command == "--version" || command == "info")) {
    return machine_error(kOutputClosed);
  }
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("korvel-screen %s\n", KORVEL_VERSION);
    return 0;
  }

  korvel::DumpOptions dump;
  std::string load_name;
  std::string error;
  if (command == "dump") {
    if (!korvel::parse_dump_options({args.begin() + 1, args.end()}, dump, error)) return usage_error(error);
    if (closed.output && dump.output.empty()) return machine_error(kOutputClosed);
    if (dump.format == "png" && dump.output.empty() && isatty(STDOUT_FILENO)) {
      return usage_error("a PNG picture is not for the terminal: name a file with -o FILE or redirect the output");
    }
  } else if (command == "load") {
    if (args.size() != 2) return usage_error("load takes one FILE");
    load_name = args[1];
  } else if (command == "reset" || command == "info" || command == "show") {
    if (args.size() != 1) return usage_error(std::string(command) + " takes no arguments");
  } else {
    return usage_error("unknown command: " + std::string(command));
  }

  std::array<std::uint8_t, korvel::kCellBytes> image{};
  if (!load_name.empty() && !read_screen_image(load_name, image, error)) return machine_error(error);
  // The font is read before the display is locked, and a missing one leaves it alone.
  korvel::Cp437Font font;
  std::string font_path;
  if (dump.format == "png" &&
      !(korvel::find_font(dump.font, font_path, error) && korvel::load_cp437_font(font_path, font, error))) {
    return machine_error(error);
  }

  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string path;
  if (!korvel::find_display_path(tty_fd, path, error)) return machine_error(error);
  korvel::DisplayFile file(path);
  korvel::Display display;
  korvel::DisplayState& state = display.state();
  // Inside a session, everything written before is in the display first, and the
  // session takes the display back afterwards.
  korvel::Terminal terminal(tty_fd);
  korvel::DisplayLease lease(file, display);
  lease.attach_for_marks(&terminal);
  if (korvel::SessionIdentity session; korvel::find_session(tty_fd, path, session)) lease.attach_session(session);
  if (!lease.begin()) return machine_error(file.error());

  if (command == "dump") {
    lease.let_go();
    if (dump.format == "png") return picture_dump(state, font, dump);
    // An ansi dump is asked for by name: it has colours even where NO_COLOR is set.
    korvel::ColourMode colours = korvel::colour_mode_from_environment();
    if (colours == korvel::ColourMode::kNone) colours = korvel::ColourMode::kAnsi16;
    return write_dump(dump.output, korvel::dump_display(state, dump.format, colours));
  }
  if (command == "show") {
    // Inside a session the session shows the display: painted onto its terminal, it
    // would come back through the emulator without korvel's exact cells. The
    // session is asked to paint it all again on the outer terminal instead.
    lease.let_go();
    if (!lease.in_session()) return show_on_terminal(tty_fd, state);
    lease.mark_repaint();
    return 0;
  }
  if (command == "info") {
    const bool described = write_stdout(korvel::describe_display(state));
    lease.let_go();
    return described ? 0 : machine_error("cannot write the description");
  }
  if (command == "reset") {
    // Ctrl-Break checking comes back on: so do the terminal's interrupt keys that
    // DC turned off.
    if (!state.break_check) terminal.turn_interrupt_keys_on();
    state = korvel::DisplayState::fresh();
  } else {
    state.video_cells = image;
  }
  return lease.finish() ? 0 : machine_error(lease.error());
}
