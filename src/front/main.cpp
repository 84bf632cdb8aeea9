// The korvel program: binds the display file, the terminal and the keyboard to the
// console services, runs one pass of the front end, writes the display back and
// leaves the terminal as it found it. A signal that asked the program to end ends
// it once all that is done.
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "console/pc_console.h"
#include "front/front_end.h"
#include "front/run_state.h"
#include "platform/display.h"
#include "platform/display_file.h"
#include "platform/display_location.h"
#include "platform/display_session.h"
#include "platform/keyboard.h"
#include "platform/painter.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

void report(const std::string& message) { std::fprintf(stderr, "korvel: %s\n", message.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  korvel::install_signal_handlers();
  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string path;
  std::string error;
  if (!korvel::find_display_path(tty_fd, path, error)) {
    report(error);
    return 1;
  }

  korvel::DisplayFile file(path);
  korvel::Display display;
  korvel::Terminal terminal(tty_fd);
  // Keys come from the terminal; without one, from standard input.
  korvel::Keyboard keyboard(tty_fd >= 0 ? tty_fd : STDIN_FILENO);
  korvel::DisplaySession session(file, display);
  session.attach(&terminal, &keyboard, korvel::paint_style_from_environment());
  session.begin();

  std::string runtime_error;
  {
    korvel::PcConsole console(display, &session, &keyboard);
    korvel::RunState run(console);
    korvel::run_program_pass(run, std::vector<std::string>(argv + 1, argv + argc));
    runtime_error = run.runtime_error;
  }
  const bool written = session.finish();

  int status = 0;
  if (!runtime_error.empty()) {
    report("run-time error: " + runtime_error);
    status = 1;
  }
  if (!written) {
    report(session.error());
    status = 1;
  }
  korvel::end_by_pending_signal();
  return status;
}
