// A terminal's cell as the session writes it into the display: its character in
// CP437 and its colours and attributes as a PC attribute byte, by the session's
// own rules (pc_colours.h, stand_in_characters.h), so that xterm's screen can be held against
// the session's.
#pragma once

#include <cstdint>

#include "support/screen_text.h"

namespace korvel::testing {

struct PcCell {
  std::uint8_t code;
  std::uint8_t attribute;
};

PcCell pc_cell(const CapturedCell& cell);

}  // namespace korvel::testing
