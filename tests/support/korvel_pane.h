// The fixture of the terminal tests: korvel's programs in a tmux pane, run by a
// shell with korvel's environment in the test's own directory, and the waits on
// what the pane then shows and on the files the shell writes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/program.h"
#include "support/tmux.h"
#include "support/wait_until.h"

namespace korvel::testing {

class KorvelPane : public ::testing::Test, public ProgramFixture {
 protected:
  void SetUp() override;

  // The shell text that gives korvel its environment (the test's display file, a
  // shell for child programs, UTF-8, the terminal type) and enters the test directory.
  std::string korvel_environment(const std::string& term = "screen") const;
  // Starts an 80x25 pane that runs `body` with korvel's environment, then writes
  // the file "done" and stays.
  void start(const std::string& body);
  // Waits for a file of the test directory to hold something.
  bool appears(const std::string& name, std::chrono::milliseconds bound = kWaitBound);
  // Waits for `text` anywhere on the pane.
  bool pane_shows(const std::string& text, std::chrono::milliseconds bound = kWaitBound);
  // The text of a row of the pane (1-based) as it shows now.
  std::string pane_row(int row);
  // The pane's terminal modes as `stty -a` prints them, and whether they hold
  // `mode` ("-icanon", "isig").
  std::string pane_modes();
  static bool has_mode(const std::string& modes, const std::string& mode);
  // korvel, quoted for the shell.
  std::string k() const;

  TmuxServer tmux_;
};

}  // namespace korvel::testing
