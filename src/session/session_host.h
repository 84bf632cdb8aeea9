// The session host's loop: it decodes the outer terminal's keys, pastes, mouse and
// focus reports and passes them in encoded for the inside's modes (asking the
// outer terminal for the modes the inside asked for), takes what the programs
// inside write into the emulator (and so into
// the display), keeps the display file up to date as the one truth, and paints the
// display on the outer terminal, coalesced, only what changed. korvel's marks in
// the output decide who holds the display: between a barrier and its release a
// call works on the file and the session keeps the output that comes meanwhile
// for afterwards.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "machine/display_file.h"
#include "terminal/key_stream.h"
#include "terminal/painter.h"
#include "session_protocol/session_answers.h"
#include "terminal/terminal.h"
#include "session/mark_scanner.h"
#include "session/pseudo_terminal.h"
#include "emulator/screen_emulator.h"
#include "session/screen_view.h"

namespace korvel {

class SessionHost : private MarkScanner::Sink {
 public:
  // Installs the handlers for a child that ends and a terminal that changes size,
  // and blocks them with the end signals outside the loop's wait: before the
  // command is started, so that no end of it is missed.
  SessionHost(Terminal& outer, PseudoTerminal& inside, DisplayFile& file, SessionAnswers& answers,
              ScreenEmulator& emulator, PaintStyle style, std::string token);
  ~SessionHost() override;
  SessionHost(const SessionHost&) = delete;
  SessionHost& operator=(const SessionHost&) = delete;

  // Runs until the command on the inside ends, or a signal that is not for the
  // inside ends the session; the command's exit status. The outer terminal is in
  // raw modes meanwhile and put back as found either way.
  int run();
  // The signal that ended the session, or 0; the inside was hung up.
  int end_signal() const { return end_signal_; }
  // Why the display file could not be written, or empty.
  const std::string& error() const { return error_; }

 private:
  using Clock = std::chrono::steady_clock;

  void text(std::string_view bytes) override;
  void mark(std::string_view whole, std::string_view body) override;

  void handle_signals();
  void pass_on(int number);
  void hang_up();
  void reap_child();
  void read_keys();
  void pass_keys_in(bool complete);
  void pass_key_in(const DecodedKey& key);
  void follow_input_modes();
  void write_keys();
  bool read_output();
  void drain_output();
  void answer_emulator(bool typed = false);
  void check_holders();
  void take_display_back();
  bool holding_output();
  void let_output_through();
  void write_display_file();
  // After a read of the file: it holds the display as the session last saw it, or
  // as calls wrote it since. One cut short or scribbled on holds nothing to trust.
  bool file_trusted() const;
  // Before a call reads the display: a file that cannot be trusted is to be
  // written again from the session's display.
  void check_display_file();
  void repaint_everything();
  void paint(std::string before = {});
  int wait_timeout_ms() const;

  Terminal& outer_;
  PseudoTerminal& inside_;
  DisplayFile& file_;
  SessionAnswers& answers_;
  ScreenEmulator& emulator_;
  Painter painter_;
  std::string token_;
  MarkScanner scanner_;
  sigset_t loop_mask_{};      // the signals let in while the loop waits
  KeyStream outer_keys_;      // from the outer terminal, not yet decoded
  Clock::time_point key_deadline_ = Clock::time_point::max();  // for the rest of a key
  bool in_paste_ = false;
  ScreenEmulator::InputModes outer_modes_;  // asked of the outer terminal
  bool outer_modes_known_ = false;
  std::string keys_;          // for the inside, not yet written
  std::string held_output_;   // written while a call holds the display
  std::vector<long> holders_;  // the calls holding it, by process
  bool hold_given_up_ = false;  // their output is let through meanwhile
  Clock::time_point last_answer_{};
  Clock::time_point hold_until_{};
  Clock::time_point next_lock_check_{};
  bool outer_open_ = true;
  bool output_open_ = true;
  bool child_done_ = false;
  int child_status_ = 0;
  int end_signal_ = 0;
  bool paint_pending_ = false;
  bool repaint_asked_ = false;  // by a call, for once no call holds the display
  bool take_back_pending_ = false;  // the calls' display is still to be read
  Clock::time_point next_take_back_{};  // when its lock, held elsewhere, is tried again
  bool file_dirty_ = false;
  DisplayState on_file_;  // what the file holds as the session last wrote or read it
  unsigned long long file_sequence_ = 0;  // and the number of that copy
  ScreenView view_;
  Clock::time_point last_paint_{};
  Clock::time_point next_holder_check_{};
  Clock::time_point kill_at_ = Clock::time_point::max();
  std::string error_;
};

}  // namespace korvel
