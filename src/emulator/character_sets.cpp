// Following the choice of character sets; see character_sets.h.
#include "emulator/character_sets.h"

namespace korvel {

// A single intermediate from ( to + designates a set; with no intermediate the final byte may be a
// shift. Escapes of another shape change nothing here.
void CharacterSets::follow_escape(const Sequence& sequence) {
  const std::string_view intermediates = sequence.intermediate_text();
  if (intermediates.size() == 1 && intermediates[0] >= '(' && intermediates[0] <= '+') {
    // A set libvterm does not know leaves the one designated before.
    if (sequence.final == 'B' || sequence.final == '0' || sequence.final == 'A') {
      // The four intermediates have consecutive codes, so the difference is the index: ESC * 0
      // gives '*' - '(' = 2 and puts '0' in G2.
      current_.g[static_cast<std::size_t>(intermediates[0] - '(')] = sequence.final;
    }
    return;
  }
  if (!intermediates.empty()) return;
  switch (sequence.final) {
    case 'N':  // SS2
      single_shift_ = 2;
      break;
    case 'O':  // SS3
      single_shift_ = 3;
      break;
    case 'n':  // LS2
      current_.gl = 2;
      break;
    case 'o':  // LS3
      current_.gl = 3;
      break;
    case '~':  // LS1R
      current_.gr = 1;
      break;
    case '}':  // LS2R
      current_.gr = 2;
      break;
    case '|':  // LS3R
      current_.gr = 3;
      break;
    default:
      break;
  }
}

// Has to be asked before follow_escape takes the same sequence; afterwards a known set compares
// equal every time.
bool CharacterSets::designated_already(const Sequence& sequence) const {
  if (sequence.intermediate_count != 1 || sequence.intermediates[0] < '(' || sequence.intermediates[0] > '+') {
    return false;
  }
  return current_.g[static_cast<std::size_t>(sequence.intermediates[0] - '(')] == sequence.final;
}

void CharacterSets::follow_control(unsigned char code) {
  if (code == 0x0e) current_.gl = 1;  // SO
  if (code == 0x0f) current_.gl = 0;  // SI
}

// Replaces the sets at once but leaves a waiting single shift alone; libvterm agrees only once it
// has been given the returned bytes.
std::string CharacterSets::restore(const Invoked& saved) {
  current_ = saved;
  std::string sequences;
  for (std::size_t set = 0; set < 4; ++set) {
    sequences += "\x1b";
    sequences.push_back(static_cast<char>('(' + set));
    sequences.push_back(current_.g[set]);
  }
  static constexpr const char* kLockingShifts[] = {"\x0f", "\x0e", "\x1bn", "\x1bo"};
  // No escape locks G0 into GR: follow_escape stores only 1 to 3 in gr, and the empty entry keeps
  // the index in step.
  static constexpr const char* kRightShifts[] = {"", "\x1b~", "\x1b}", "\x1b|"};
  sequences += kLockingShifts[current_.gl];
  sequences += kRightShifts[current_.gr];
  return sequences;
}

}  // namespace korvel
