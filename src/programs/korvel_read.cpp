// korvel-read: asks on the display that korvel draws on (the same KORVEL_SCREEN)
// and gives the answer on standard output, for a script to use: a key out of a
// set, a line typed into a field, or an item chosen from a menu. Exit status 0
// with an answer, 1 when cancelled with Escape, 2 for bad usage, 124 when no key
// came in time and there is no default, 128+n for a signal.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_console.h"
#include "machine/machine.h"
#include "system/signals.h"
#include "system/standard_descriptors.h"
#include "terminal/terminal.h"
#include "tools/read/asking.h"
#include "tools/read/read_request.h"
#include "tools/read/view_text.h"

namespace {

constexpr int kCancelled = 1;
constexpr int kBadUsage = 2;
constexpr int kTimedOut = 124;

constexpr const char* kUsage =
    "usage: korvel-read key [KEYS] [--index] [--timeout SECONDS [--default KEY]]\n"
    "       korvel-read line X Y WIDTH BG FG [--default TEXT] [--hidden] [--max N]\n"
    "       korvel-read menu X Y BG FG BARBG BARFG ITEM... [--index] [--default ITEM]\n"
    "       korvel-read checklist X Y BG FG BARBG BARFG ITEM... [--index]\n"
    "                   [--on ITEM]... [--default ITEM]\n"
    "       korvel-read form X Y WIDTH BG FG FIELDBG FIELDFG LABEL...\n"
    "                        [--default N TEXT] [--hidden N]\n"
    "       korvel-read gauge X Y WIDTH BG FG\n"
    "       korvel-read view X1 Y1 X2 Y2 BG FG FILE\n"
    "  key   wait for a key and print its name (a, ENTER, ESC, F1, UP, CTRL-LEFT ...);\n"
    "        KEYS are the keys that answer: - Escape, + Enter, a blank any key, any\n"
    "        other character the key that types it; --index prints the key's place\n"
    "        in KEYS\n"
    "  line  an input field of WIDTH cells at column X, row Y; Enter prints the text\n"
    "        (up to N characters, 255 unless --max says), --hidden shows * for each\n"
    "  menu  the items one a row from column X, row Y, the current one in the bar\n"
    "        colours, from the --default item on (--index: its number); Up, Down,\n"
    "        Home, End, PgUp, PgDn and first letters move it, Enter prints the item\n"
    "        (--index: its number); a click moves the bar, a click on the bar\n"
    "        answers, the wheel moves it\n"
    "  checklist  the items as in a menu, each after a mark [ ] that Space or a\n"
    "        click on the bar turns on and off; Enter prints the marked items one\n"
    "        a line (--index: their numbers), nothing when none is; --on ITEM\n"
    "        marks one at the start\n"
    "  form  a label a row from column X, row Y, a field of WIDTH cells after the\n"
    "        longest, filled by --default N TEXT, stars where --hidden N; Tab, Down\n"
    "        and Enter go to the next field, Shift-Tab and Up back; Enter on the\n"
    "        last prints every field, one a line\n"
    "  gauge a bar of WIDTH cells filled as standard input gives percentages, one a\n"
    "        line (\"50 Copying /home\" shows the text); ends with the input\n"
    "  view  FILE (- standard input) in the window X1,Y1 to X2,Y2; Up, Down, PgUp,\n"
    "        PgDn, Home, End, Left, Right and the wheel scroll, / TEXT Enter finds\n"
    "        the next line holding it, Escape, Enter or q ends; at most 64 MiB\n"
    "Every kind takes --timeout SECONDS: when no key comes in that time, the answer\n"
    "is what Enter would give at the start where --default (--on) gave a start, else\n"
    "the exit status is 124; the first key stops the time. A gauge and a view, which\n"
    "only show, end with status 0 then (a gauge when no line came in that time).\n"
    "Options may stand anywhere. A value is the next word, or joined: --default=VALUE;\n"
    "one of the kind's own options there is a value left out (bad usage).\n"
    "Colours are given background first (0-7), as korvel's WRC and BX take them.\n"
    "Escape cancels. Exit status: 0 answered, 1 cancelled, 2 bad usage, 124 timed out.\n"
    "The display is the file named by KORVEL_SCREEN, else the terminal session's own.\n";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "korvel-read: %s (see korvel-read --help)\n", message.c_str());
  return kBadUsage;
}

void report(const std::string& message) { std::fprintf(stderr, "korvel-read: %s\n", message.c_str()); }

// What is printed on a standard output that was closed is lost: that is a failure.
bool print(const std::string& text, const korvel::ClosedDescriptors& closed) {
  return !closed.output && std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const korvel::ClosedDescriptors closed = korvel::open_closed_standard_descriptors();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return print(kUsage, closed) ? 0 : 1;
  if (!args.empty() && args[0] == "--version") {
    return print(std::string("korvel-read ") + KORVEL_VERSION + "\n", closed) ? 0 : 1;
  }
  korvel::ReadRequest request;
  std::string error;
  if (!korvel::parse_read_request(args, request, error)) return usage_error(error);
  // An answer for a standard output that was closed could not be given: nothing
  // is asked.
  if (closed.output) {
    report("cannot write the answer: standard output is closed");
    return 1;
  }

  korvel::install_signal_handlers(korvel::kTerminalWayOut);
  // The file a view shows is read before anything is drawn.
  if (request.kind == korvel::ReadRequest::Kind::kView &&
      !korvel::read_view_text(request.view.path, request.view.text, error)) {
    korvel::end_by_pending_signal();
    report(error);
    return 1;
  }
  korvel::Machine machine;
  // Everything korvel-read draws is placed, and `key` draws nothing: the terminal
  // is never asked where its cursor is.
  if (!machine.start(error)) {
    korvel::end_by_pending_signal();
    report(error);
    return 1;
  }
  std::string answer;
  korvel::AskOutcome outcome;
  {
    korvel::PcConsole console(machine.display(), &machine.lease(), &machine.keyboard());
    outcome = korvel::ask(request, console, machine.display(), answer);
  }
  const bool written = machine.lease().finish();
  korvel::end_by_pending_signal();
  if (!written) {
    report(machine.lease().error());
    return 1;
  }
  switch (outcome) {
    case korvel::AskOutcome::kAnswered:
      if (print(answer, closed)) return 0;
      report(std::string("cannot write the answer: ") + std::strerror(errno));
      return 1;
    case korvel::AskOutcome::kShown: return 0;
    case korvel::AskOutcome::kCancelled: return kCancelled;
    case korvel::AskOutcome::kTimedOut: return kTimedOut;
    case korvel::AskOutcome::kInputEnded:
      report("the input ended before an answer");
      return kCancelled;
    case korvel::AskOutcome::kSignalled: break;
  }
  // A signal that could not end the program as itself.
  return 1;
}
