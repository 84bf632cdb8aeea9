// The character sets the programs inside have chosen, as the emulator reads the
// escape sequences that choose them: what G0-G3 hold, which of them GL and GR
// invoke, and a single shift still waiting for its character. libvterm keeps no
// sets with a saved cursor; the session keeps them with its saved cursors and
// gives them back on a restore, as xterm does.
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
  void printed() { single_shift_ = 0; }

  struct Invoked {
    // The final byte of each designation libvterm knows: B ASCII, 0 DEC special
    // graphics, A British.
    std::array<char, 4> g{'B', 'B', 'B', 'B'};
    int gl = 0;
    int gr = 1;
  };
  // The sets as they stand, for a cursor saved; a restore gives the sequences
  // that bring `saved` back.
  const Invoked& invoked() const { return current_; }
  std::string restore(const Invoked& saved);
  // RIS: everything as at the start.
  void reset() { *this = CharacterSets{}; }

  // Whether `sequence` designates a set that its G-set holds already: such a
  // designation changes nothing.
  bool designated_already(const Sequence& sequence) const;

  // Whether no single shift waits for the next character.
  bool nothing_pending() const { return single_shift_ == 0; }
  // Whether printable ASCII from here on prints as itself.
  bool ascii_in_gl() const { return single_shift_ == 0 && current_.g[static_cast<std::size_t>(current_.gl)] == 'B'; }
  // Whether printable ASCII prints from the DEC special graphics set: the first
  // character of a run (`first`, which a single shift takes) or the others.
  bool dec_graphics(bool first) const {
    const int set = first && single_shift_ != 0 ? single_shift_ : current_.gl;
    return current_.g[static_cast<std::size_t>(set)] == '0';
  }

 private:
  Invoked current_;
  int single_shift_ = 0;  // the set (2 or 3) a single shift invokes for the next character, or 0
};

}  // namespace korvel
