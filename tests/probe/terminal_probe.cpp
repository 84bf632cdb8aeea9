// A test program built on the terminal side of korvel: one call set up exactly as
// korvel's own (display file, terminal, keyboard, lease, signals), doing what
// the terminal tests ask instead of running commands.
//   terminal_probe keys FILE    reads keys until the input ends or a signal, writing
//                               "ready PID" and then each code, one a line, to FILE
//   terminal_probe paint OP...  changes the display and ends the call: "load FILE"
//                               (the cells of a 4000-byte image), "scroll N ATTR",
//                               "cursor COL ROW", "hide", "visible", "flush", and
//                               "fault" (a real segmentation fault, in the call's modes)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "console/pc_console.h"
#include "display/display.h"
#include "machine/display_lease.h"
#include "machine/machine.h"
#include "system/signals.h"
#include "terminal/terminal.h"

namespace {

void append_line(const std::string& path, const std::string& line) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) {
    // The test sees the missing line.
  }
  close(fd);
}

void read_keys(korvel::PcConsole& console, const std::string& path) {
  append_line(path, "ready " + std::to_string(getpid()));
  for (;;) {
    const int code = console.read_key();
    if (code < 0) return;
    append_line(path, std::to_string(code));
  }
}

bool paint(korvel::Display& display, korvel::DisplayLease& lease, const std::vector<std::string>& ops) {
  korvel::DisplayState& state = display.state();
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const std::string& op = ops[i];
    const auto number = [&](std::size_t k) { return i + k < ops.size() ? std::atoi(ops[i + k].c_str()) : 0; };
    if (op == "load" && i + 1 < ops.size()) {
      std::ifstream in(ops[++i], std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.size() < korvel::kCellBytes) return false;
      std::copy(bytes.begin(), bytes.begin() + korvel::kCellBytes, state.video_cells.begin());
    } else if (op == "scroll") {
      for (int n = number(1); n > 0; --n) display.scroll_up(static_cast<std::uint8_t>(number(2)));
      i += 2;
    } else if (op == "cursor") {
      display.go_to(number(1), number(2));
      lease.cursor_placed();
      i += 2;
    } else if (op == "hide") {
      state.cursor_start = 0x20;
    } else if (op == "visible") {
      state.cursor_start = 0x06;
    } else if (op == "flush") {
      lease.show();
    } else if (op == "fault") {
      // A store to a page that may only be read: the processor's own fault, not a
      // signal sent (and not undefined behaviour that a sanitizer stops first).
      void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (page == MAP_FAILED) return false;
      *static_cast<volatile int*>(page) = 1;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2 || (args[0] != "keys" && args[0] != "paint")) {
    std::fputs("usage: terminal_probe keys FILE | paint OP...\n", stderr);
    return 2;
  }
  korvel::install_signal_handlers(korvel::kTerminalWayOut);
  korvel::Machine machine;
  std::string error;
  if (!machine.start(error)) return 1;
  korvel::Display& display = machine.display();
  korvel::DisplayLease& lease = machine.lease();
  bool ok = true;
  {
    korvel::PcConsole console(display, &lease, &machine.keyboard());
    if (args[0] == "keys") {
      // A key reader reads the cursor first, as the prompt of a key wait does.
      lease.cursor_read();
      read_keys(console, args[1]);
    } else {
      ok = paint(display, lease, std::vector<std::string>(args.begin() + 1, args.end()));
    }
  }
  lease.finish();
  korvel::end_by_pending_signal();
  // The probe leaves without the exit handlers: in the sanitizer build the leak
  // check at exit stops the world with ptrace, and the hangup of a closed tmux pane
  // arriving then can leave that check spinning for ever. The probe is test support;
  // korvel's own code is leak-checked by the unit tests and the real binaries.
  std::fflush(nullptr);
  _exit(ok ? 0 : 2);
}
