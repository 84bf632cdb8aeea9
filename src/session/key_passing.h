// What goes into the session's inside: the outer terminal's keys, pastes, mouse
// and focus reports, decoded once and passed in encoded for the inside's modes,
// and the emulator's answers to the inside's own queries; and the outer terminal
// asked for the input modes the inside asked of its terminal, so that the reports
// the inside wants come at all.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "emulator/screen_emulator.h"
#include "session/screen_view.h"
#include "terminal/key_stream.h"
#include "terminal/terminal.h"

namespace korvel {

class KeyPassing {
 public:
  using Clock = std::chrono::steady_clock;

  // Bytes for the inside that it has not read yet. Beyond this the outer terminal
  // is not read (typed keys wait there, none lost), and the emulator's answers to
  // the inside's own queries are dropped: an inside that floods queries and never
  // reads its terminal would otherwise grow them without end.
  static constexpr std::size_t kMostUnreadKeys = 256 * 1024;

  // `inside` is the inside's terminal (its master side); `view` places the outer
  // terminal's mouse reports on the screen's cells.
  KeyPassing(Terminal& outer, int inside, ScreenEmulator& emulator, const ScreenView& view)
      : outer_(outer), inside_(inside), emulator_(emulator), view_(view) {}

  // Bytes read from the outer terminal at `now`: the keys they complete go in.
  void take_keys(std::string_view bytes, Clock::time_point now);
  // When the rest of a key begun with Escape is no longer waited for
  // (Time::max() for none), and `pass_begun_key` decides it once that has passed.
  Clock::time_point key_deadline() const { return key_deadline_; }
  void pass_begun_key(Clock::time_point now) { pass_keys_in(true, now); }

  // The emulator's answers go to the inside (see kMostUnreadKeys).
  void answer_emulator();
  // Whether the outer terminal is to be read: the inside has room for more.
  bool wants_keys() const { return keys_.size() < kMostUnreadKeys; }
  bool has_bytes_for_inside() const { return !keys_.empty(); }
  // Writes what the inside takes of the bytes for it; the rest waits for it to read.
  void write_to_inside();

  // Asks the outer terminal for the input modes the inside asked for: the
  // keypad's application mode always (so that its keys can be told apart), mouse
  // reporting in the SGR encoding, bracketed paste and focus events. Called after
  // every read of output, so that a change reaches the outer terminal at once,
  // also when it changes nothing on the screen.
  void follow_input_modes();

 private:
  // The keys decoded so far go in; `complete` decides a key begun and not ended.
  void pass_keys_in(bool complete, Clock::time_point now);
  void pass_key_in(const DecodedKey& key);

  Terminal& outer_;
  int inside_;
  ScreenEmulator& emulator_;
  const ScreenView& view_;
  KeyStream outer_keys_;  // from the outer terminal, not yet decoded
  Clock::time_point key_deadline_ = Clock::time_point::max();
  bool in_paste_ = false;
  ScreenEmulator::InputModes outer_modes_;  // asked of the outer terminal
  bool outer_modes_known_ = false;
  std::string keys_;  // for the inside, not yet written
};

}  // namespace korvel
