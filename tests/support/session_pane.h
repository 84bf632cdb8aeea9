// The fixture of the session tests: korvel-session in a tmux pane, the way a
// batch-file author uses it. A shell runs inside, commands are typed into the
// outer pane, and both the pane and the session's display (through KORVEL_SCREEN)
// are read back.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "support/korvel_pane.h"

namespace korvel::testing {

class SessionPane : public KorvelPane {
 protected:
  // Ends a session still running and waits for its end before the pane goes: a
  // hangup that reached it during the sanitizers' leak check at exit could leave
  // that check spinning.
  void TearDown() override;

  // Starts the session in a pane of the given size, with `before` run first in the
  // test directory; afterwards the pane writes the exit status and `stty -a`.
  void start(const std::string& before = "", int columns = 80, int rows = 25,
             const std::string& session = "korvel-session bash --norc --noprofile");
  // Types a command line into the outer pane.
  void type(const std::string& line);
  // Waits for text anywhere on the session's display. Each look runs korvel-screen,
  // so the bound is longer than that of a look at the pane.
  bool display_shows(const std::string& text, std::chrono::milliseconds bound = 2 * kWaitBound);
  // Waits for a row of the display to be `text`, trailing blanks left out.
  bool row_becomes(int row, const std::string& text);
  // Waits for a tmux format of the pane (its mode flags) to read `value`: the pane
  // takes in what the session wrote in its own time.
  bool pane_format_becomes(const std::string& format, const std::string& value);
  // Waits for a file of the test directory to hold something.
  std::string wait_for_file(const std::string& name);
  // Runs `line` inside and waits until it has finished (it echoes a word that
  // the typed line itself does not show).
  void run_inside(const std::string& line);
  static std::uint8_t char_at(const DisplayState& state, int column, int row);
  static std::uint8_t attribute_at(const DisplayState& state, int column, int row);

  int runs_ = 0;
};

}  // namespace korvel::testing
