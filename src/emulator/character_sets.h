// The character sets the programs inside have chosen, as the emulator reads the
// escape sequences that choose them: what G0-G3 hold, which of them GL and GR
// invoke, and a single shift still waiting for its character. libvterm keeps no
// sets with a saved cursor; the session keeps them here and gives them back on
// a restore, as xterm does.
#pragma once

#include <array>
#include <string>

#include "emulator/stream_tokenizer.h"

namespace korvel {

class CharacterSets {
 public:
  // Follows an escape sequence or a C0 control on its way to libvterm.
  void follow_escape(const Sequence& sequence);
  void follow_control(unsigned char code);
  // A character was printed: a single shift is used up.
  void printed() { single_shift_ = false; }

  // The cursor was saved or restored; a restore gives the sequences that bring
  // the saved sets back.
  void save() { saved_ = current_; }
  std::string restore();
  // RIS: everything as at the start.
  void reset() { *this = CharacterSets{}; }

  // Whether no single shift waits for the next character.
  bool nothing_pending() const { return !single_shift_; }
  // Whether printable ASCII from here on prints as itself.
  bool ascii_in_gl() const { return !single_shift_ && current_.g[static_cast<std::size_t>(current_.gl)] == 'B'; }

 private:
  struct Invoked {
    // The final byte of each designation libvterm knows: B ASCII, 0 DEC special
    // graphics, A British.
    std::array<char, 4> g{'B', 'B', 'B', 'B'};
    int gl = 0;
    int gr = 1;
  };
  Invoked current_;
  Invoked saved_;
  bool single_shift_ = false;
};

}  // namespace korvel
