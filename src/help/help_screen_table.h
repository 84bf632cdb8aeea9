// The per-command help screens as data: each screen's title, format line, body and
// examples, and the keywords that choose them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "help/help_line.h"

namespace korvel {

struct CommandScreen {
  std::string_view title{};   // centred on row 1
  std::string_view format{};  // centred on row 3
  std::span<const HelpLine> body{};
  std::span<const HelpLine> notes{};  // body lines that follow lines shared with another screen
  std::uint8_t examples_row = 0;    // 0: the screen has no examples
  std::span<const HelpLine> examples{};
};

// The screen whose keyword equals `topic` exactly, or null: RC1 to RC3 share one
// screen and SC1 to SC3 another; DONE has none.
const CommandScreen* find_command_screen(std::string_view topic);

}  // namespace korvel
