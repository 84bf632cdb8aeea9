// ECH and HALT; see echo_and_halt.h.
#include "commands/echo_and_halt.h"

namespace korvel {

void switch_echo(RunState& run) { run.echo_on = !run.echo_on; }

void check_echo(const CheckedLine& line, Notes& notes) {
  note_alone_in_call(notes, line, "the echo");
  check_takes_nothing(line, notes);
}

void halt_program(RunState& run) { run.ended = true; }

}  // namespace korvel
