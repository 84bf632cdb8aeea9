// The korvel program: binds the display file, the terminal and the keyboard to the
// console services, runs one pass of the front end and writes the display back.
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

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "korvel: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string path;
  std::string error;
  if (!korvel::find_display_path(tty_fd, path, error)) return fail(error);

  korvel::DisplayFile file(path);
  korvel::Display display;
  korvel::DisplaySession session(file, display);
  session.begin();

  korvel::Keyboard keyboard(tty_fd >= 0 ? tty_fd : STDIN_FILENO);
  int status = 0;
  {
    korvel::PcConsole console(display, &session, &keyboard);
    korvel::RunState run(console);
    korvel::run_program_pass(run, std::vector<std::string>(argv + 1, argv + argc));
    if (!run.runtime_error.empty()) status = fail("run-time error: " + run.runtime_error);
  }
  if (!session.finish()) status = fail(session.error());
  return status;
}
