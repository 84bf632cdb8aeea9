// The korvel program: binds the display file, the terminal and the keyboard to the
// console services, asks the terminal for its cursor when the commands need it,
// runs one pass of the front end, writes the display back and leaves the terminal
// as it found it. A signal that asked the program to end ends
// it once all that is done. A lone --help or --version only prints its text, and
// --check only reads: it starts none of that.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/pc_console.h"
#include "console/run_state.h"
#include "front/cursor_trial.h"
#include "front/front_end.h"
#include "front/program_information.h"
#include "front/script_check.h"
#include "machine/machine.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "terminal/terminal.h"

namespace {

void report(const std::string& message) { std::fprintf(stderr, "korvel: %s\n", message.c_str()); }

int print(const std::string& text, const korvel::ClosedDescriptors& closed) {
  if (closed.output) {
    report("standard output is closed");
    return 1;
  }
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    report(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const korvel::ClosedDescriptors closed = korvel::open_closed_standard_descriptors();
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (!words.empty() && words.front() == "--check") return korvel::check_call({words.begin() + 1, words.end()});
  if (const std::string information = korvel::program_information(words); !information.empty()) {
    return print(information, closed);
  }
  // A call without a terminal that neither waits nor runs a script or a child
  // changes nothing a signal must put back: its handlers wait until it does.
  korvel::defer_signal_handlers(korvel::kTerminalWayOut);
  korvel::Machine machine;
  if (machine.has_terminal()) korvel::take_signal_handlers();
  std::string error;
  if (!machine.start(error)) {
    korvel::end_by_pending_signal();
    report(error);
    return 1;
  }

  // A call whose commands read the cursor before they set it asks the terminal
  // where it is before start-up; any other call asks nothing and reads nothing.
  if (machine.lease().would_ask_for_cursor() &&
      korvel::cursor_need(words, machine.display().state()) == korvel::CursorNeed::kReads) {
    machine.lease().cursor_read();
  }

  std::string runtime_error;
  {
    korvel::PcConsole console(machine.display(), &machine.lease(), &machine.keyboard());
    korvel::RunState run(console);
    korvel::run_program_pass(run, words);
    runtime_error = run.runtime_error;
  }
  const bool written = machine.lease().finish();

  int status = 0;
  if (!runtime_error.empty()) {
    report("run-time error: " + runtime_error);
    status = 1;
  }
  if (!written) {
    report(machine.lease().error());
    status = 1;
  }
  korvel::end_by_pending_signal();
  return status;
}
