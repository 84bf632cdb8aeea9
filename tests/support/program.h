// Runs the real korvel and korvel-screen binaries on a display file of the test's
// own, without a controlling terminal, and reads back the display they left.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "display/display.h"

namespace korvel::testing {

struct ProgramResult {
  int exit_status = -1;  // the exit code, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// `status`, the exit status as a shell wrote it (`echo $?`), is that of a program
// that signal `number` ended. Under the address sanitizer, whose report of a fault
// ends the program by an abort, an abort counts for a fault's signal.
bool shell_status_of_signal(const std::string& status, int number);

class ProgramFixture {
 public:
  ProgramFixture();
  ~ProgramFixture();

  // A private working directory and display file for one test.
  const std::string& directory() const { return directory_; }
  const std::string& display_path() const { return display_path_; }

  // Sets (or with nullopt unsets) an environment variable for the runs.
  void set_env(const std::string& name, std::optional<std::string> value);

  ProgramResult korvel(const std::vector<std::string>& args, const std::string& input = "");
  // Runs korvel as an ordinary user, for what root's privileges would get round:
  // as root, the test directory and its files are handed to uid and gid 65534 and
  // korvel runs as that user (setpriv); otherwise as `korvel` does.
  ProgramResult korvel_as_ordinary_user(const std::vector<std::string>& args);
  ProgramResult korvel_screen(const std::vector<std::string>& args, const std::string& input = "");
  // Runs another program, such as a copy of korvel, the same way.
  ProgramResult run(const std::string& binary, const std::vector<std::string>& args, const std::string& input = "");
  // Starts korvel with standard input from `input_fd` and returns at once; the
  // caller waits for the process.
  pid_t start_korvel(const std::vector<std::string>& args, int input_fd);
  // Runs `korvel I FILE` on a script written with these bytes.
  ProgramResult script(const std::string& bytes);

  // The display as the file holds it now, and a display put there before a call.
  DisplayState display() const;
  void set_display(const DisplayState& state) const;
  // Row `row` (1-based) of the display as text, CP437 bytes.
  std::string row_text(int row) const;
  // The same without its trailing blanks.
  std::string trimmed_row(int row) const;
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string read_file(const std::string& name) const;

 private:
  pid_t spawn(const std::string& binary, const std::vector<std::string>& args, int in, int out, int err);

  std::string directory_;
  std::string display_path_;
  std::map<std::string, std::optional<std::string>> env_changes_;
};

}  // namespace korvel::testing
