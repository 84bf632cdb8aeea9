// Prints the bytes that reach a terminal for typical changes: korvel's calls on
// xterm-256color and on tmux-256color (no background colour erase there, so
// blanks go out as blanks), beside what tput and dialog send for the like change.
// Every program runs for real on a pseudo-terminal; korvel's calls start from the
// screen the demo leaves behind. Targets: CL(4) on xterm-256color at most 48
// bytes, the demo's last screen repainted whole (korvel-screen show) at most 2,000.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_run.h"

namespace {

namespace fs = std::filesystem;

const char* const kTerms[] = {"xterm-256color", "tmux-256color"};

// Runs the demo without a terminal (its key waits end with the empty input), into
// the display file `display`.
bool run_demo(const std::string& display) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setenv("KORVEL_SCREEN", display.c_str(), 1);
    setenv("COMSPEC", "/bin/sh", 1);
    const std::string script = std::string(KORVEL_SOURCE_DIR) + "/examples/demo.krv";
    execl(KORVEL_BINARY, KORVEL_BINARY, "I", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bytes a korvel call (or korvel-screen) sends on `term`, starting from the demo's
// screen as the terminal shows it.
long korvel_bytes(const std::vector<std::string>& argv, const std::string& term, const std::string& demo,
                  const std::string& work) {
  fs::copy_file(demo, work, fs::copy_options::overwrite_existing);
  return static_cast<long>(
      bench::run_on_pty(argv, {{{"TERM", term}, {"KORVEL_SCREEN", work}}, 0, 0}).output.size());
}

long shell_bytes(const std::string& command, const std::string& term, int idle_ms = 0) {
  return static_cast<long>(bench::run_on_pty({"/bin/sh", "-c", command}, {{{"TERM", term}}, 0, idle_ms}).output.size());
}

void print_cell(long bytes) {
  if (bytes < 0) {
    std::printf(" %9s", "-");
  } else {
    std::printf(" %9ld", bytes);
  }
}

}  // namespace

int main() {
  char pattern[] = "/tmp/korvel-bytes-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string demo = dir + "/demo", work = dir + "/work";
  if (!run_demo(demo)) {
    std::puts("the demo did not run");
    return 1;
  }
  const bool have_dialog = std::system("command -v dialog >/dev/null 2>&1") == 0;
  const std::string k = KORVEL_BINARY;

  struct Case {
    const char* name;
    std::vector<std::string> korvel;
    const char* tput;    // the same change with tput, or null
    const char* dialog;  // the like screen of dialog, or null
  };
  const Case cases[] = {
      {"full clear CL(4)", {k, "CL(4)"}, "tput setab 4; tput clear", nullptr},
      {"one cell WRC(41,19,1,14)x", {k, "WRC(41,19,1,14)x"},
       "tput cup 18 40; tput setab 1; tput setaf 14; printf x; tput sgr0", nullptr},
      {"shadowed window WS(20,8,60,16,..)", {k, "WS(20,8,60,16,0,7,0,8,2)"}, nullptr,
       "dialog --msgbox 'A window with a shadow, as dialog draws it.' 9 41"},
      {"demo's screen repainted whole", {KORVEL_SCREEN_BINARY, "show"}, nullptr,
       "dialog --checklist 'Choose the parts to install' 20 70 12 a 'A part of the program' on "
       "b 'Another part of it' off c 'Its manual pages' on d 'The examples' off e 'The sources' off"},
  };

  std::printf("%-36s", "bytes sent");
  for (const char* term : kTerms) std::printf(" %9.9s %9s %9s", term, "tput", "dialog");
  std::printf("\n");
  long clear_xterm = 0, repaint_xterm = 0;
  for (const Case& c : cases) {
    std::printf("%-36s", c.name);
    for (const char* term : kTerms) {
      const long korvel = korvel_bytes(c.korvel, term, demo, work);
      print_cell(korvel);
      print_cell(c.tput != nullptr ? shell_bytes(c.tput, term) : -1);
      // dialog draws its screen and waits for a key: what it sent until then.
      print_cell(c.dialog != nullptr && have_dialog ? shell_bytes(c.dialog, term, 500) : -1);
      if (std::string(term) == "xterm-256color" && c.korvel[1] == "CL(4)") clear_xterm = korvel;
      if (std::string(term) == "xterm-256color" && c.korvel[1] == "show") repaint_xterm = korvel;
    }
    std::printf("\n");
  }
  if (!have_dialog) std::puts("(dialog is not installed: its figures are missing)");
  fs::remove_all(dir);
  const bool met = clear_xterm <= 48 && repaint_xterm <= 2000;
  std::printf("targets (CL(4) on xterm-256color <= 48 bytes: %ld; the demo repainted <= 2000 bytes: %ld): %s\n",
              clear_xterm, repaint_xterm, met ? "met" : "NOT MET");
  return met ? 0 : 1;
}
