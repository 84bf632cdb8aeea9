// The script interpreter; see script_interpreter.h.
#include "front/script_interpreter.h"

#include "console/console_helpers.h"
#include "front/dispatcher.h"
#include "system/script_file.h"
#include "system/signals.h"

namespace korvel {

void run_script(RunState& run, const TextString& name, const std::string& system_name) {
  // A script can run for long: a signal is noted from here, between its lines.
  take_signal_handlers();
  const TextString script_name = name;
  run.in_script = true;
  ScriptFile file;
  if (!file.open(system_name, run.console.display_host())) {
    set_background(run.console, 0);
    run.console.console_clear();
    TextString message("Korvel -  Batch file ");
    message.append(script_name).append(" was not found");
    write_at(run.console, 1, 1, 0, 7, message);
    run.ended = true;
    return;
  }
  for (;;) {
    if (!file.read_line(run.command_line)) {
      run.runtime_error = "cannot read the script " + system_name + ": " + file.error();
      return;
    }
    // A signal that ends the call while a line was awaited: that line never runs.
    if (run.stopped()) return;
    if (run.echo_on) run.console.console_write_line(run.command_line);
    dispatch_command(run, run.command_line);
    if (run.stopped()) return;
    // A stop that came during the line is taken between lines.
    if (DisplayHost* host = run.console.display_host()) host->take_asked_stop();
    bool failed = false;
    if (file.at_end(failed)) {
      if (failed) run.runtime_error = "cannot read the script " + system_name + ": " + file.error();
      return;
    }
  }
}

}  // namespace korvel
