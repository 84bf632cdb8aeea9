// The korvel program: binds the display file, the terminal and the keyboard to the
// console services, runs one pass of the front end, writes the display back and
// leaves the terminal as it found it. A signal that asked the program to end ends
// it once all that is done.
#include <cstdio>
#include <string>
#include <vector>

#include "console/pc_console.h"
#include "front/front_end.h"
#include "front/run_state.h"
#include "platform/machine.h"
#include "platform/signals.h"

namespace {

void report(const std::string& message) { std::fprintf(stderr, "korvel: %s\n", message.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  korvel::install_signal_handlers();
  korvel::Machine machine;
  std::string error;
  if (!machine.start(error)) {
    korvel::end_by_pending_signal();
    report(error);
    return 1;
  }

  std::string runtime_error;
  {
    korvel::PcConsole console(machine.display(), &machine.session(), &machine.keyboard());
    korvel::RunState run(console);
    korvel::run_program_pass(run, std::vector<std::string>(argv + 1, argv + argc));
    runtime_error = run.runtime_error;
  }
  const bool written = machine.session().finish();

  int status = 0;
  if (!runtime_error.empty()) {
    report("run-time error: " + runtime_error);
    status = 1;
  }
  if (!written) {
    report(machine.session().error());
    status = 1;
  }
  korvel::end_by_pending_signal();
  return status;
}
