// The session host's loop: it waits on the outer terminal and the inside, hands
// the outer terminal's keys to the key passing, what the programs inside write to
// the emulator (and so to the display) or, while a call holds the display, to the
// hold rules, and korvel's marks in that output, which the emulator's tokenizer
// hands over, to the rules that decide who holds the display; it keeps the display file up to date as the one truth and
// has the display painted on the outer terminal, coalesced, only what changed.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "display_file/display_file.h"
#include "emulator/screen_emulator.h"
#include "session/file_keeper.h"
#include "session/hold_rules.h"
#include "session/inside_command.h"
#include "session/key_passing.h"
#include "session/mark_reader.h"
#include "session/outer_screen.h"
#include "session/output_reader.h"
#include "session/pseudo_terminal.h"
#include "session_protocol/session_answers.h"
#include "session_protocol/session_protocol.h"
#include "terminal/painter.h"
#include "terminal/terminal.h"

namespace korvel {

class SessionHost {
 public:
  // Takes the signals the loop waits for (see InsideCommand): before the command
  // is started, so that no end of it is missed.
  SessionHost(Terminal& outer, PseudoTerminal& inside, DisplayFile& file, SessionAnswers& answers,
              ScreenEmulator& emulator, PaintStyle style, std::string token);
  SessionHost(const SessionHost&) = delete;
  SessionHost& operator=(const SessionHost&) = delete;

  // Starts the reading of the inside's output, before the command is started:
  // false, with `error` set, when it cannot be.
  bool start_reading(std::string& error);
  // Runs until the command on the inside ends, or a signal that is not for the
  // inside ends the session; the command's exit status. The outer terminal is in
  // raw modes meanwhile and put back as found either way.
  int run();
  // The signal that ended the session, or 0; the inside was hung up.
  int end_signal() const { return command_.end_signal(); }
  // Why the display file could not be written, or empty.
  const std::string& error() const { return keeper_.error(); }

 private:
  using Clock = std::chrono::steady_clock;

  void start();
  void finish();
  void run_timers(Clock::time_point now);
  int wait_timeout_ms(Clock::time_point now) const;
  void wait_and_read();
  void read_keys();
  // Takes in what the reader has read, or notes the end of output.
  void take_read_output();
  // Reads one chunk of output itself, once the reader has ended; false when none
  // was there.
  bool read_output();
  void drain_output();

  // Output in stream order: into the display, or kept while a call holds it, and
  // each mark in it acted on at its place.
  void take_output(std::string_view bytes);
  // The next stretch of `bytes` up to and with a mark, taken from its front;
  // true when a mark ended it, its body in `mark`.
  bool take_stretch(std::string_view& bytes, std::string& mark);
  void act_on_mark(std::string_view body);
  void barrier(const SessionMark& mark);
  // The barriers waiting for the display file's write are answered.
  void answer_waiting_barriers();
  void release(const SessionMark& mark);
  // Whether output now is held back for the calls holding the display.
  bool holding_output(Clock::time_point now);
  // Output the hold rules let through goes into the display.
  void let_released_through();
  void after_output();
  void look_at_holders(Clock::time_point now);
  void take_display_back();
  void write_display_file();
  // Paints what changed, or (`whole`) the whole outer terminal again.
  void paint(bool whole = false);

  Terminal& outer_;
  PseudoTerminal& inside_;
  DisplayFile& file_;
  SessionAnswers& answers_;
  ScreenEmulator& emulator_;
  std::string token_;
  InsideCommand command_;
  HoldRules rules_;
  OuterScreen screen_;
  KeyPassing keys_;
  FileKeeper keeper_;
  MarkReader held_marks_;  // finds the marks in output held back
  OutputReader reader_;
  std::string output_;  // what was last taken from the reader
  std::vector<SessionMark> waiting_barriers_;  // for the display file's write, one a slot
  bool outer_open_ = true;
  bool output_open_ = true;
  bool repaint_asked_ = false;  // by a call, for once no call holds the display
};

}  // namespace korvel
