// The two kinds of text line the command screens are mostly made of: body lines,
// light grey on black (from column 3, from column 2 on the CEX and DOS screens),
// and the light cyan captions of their examples. Only the screens' data files use
// them.
#pragma once

#include <cstdint>
#include <string_view>

#include "help/help_line.h"

namespace korvel {

// A light grey body line.
constexpr HelpLine grey(std::uint8_t column, std::uint8_t row, std::string_view text) {
  return {column, row, kBlack, kLightGrey, text};
}
// A light cyan example caption.
constexpr HelpLine caption(std::uint8_t column, std::uint8_t row, std::string_view text) {
  return {column, row, kBlack, kLightCyan, text};
}

}  // namespace korvel
