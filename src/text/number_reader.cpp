// The number reader; see number_reader.h.
#include "text/number_reader.h"

#include <cstdint>

namespace korvel {
namespace {

int hex_digit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the digits from position `i` to the end; false when there are none or
// anything else stands among them, or the value leaves its range.
bool read_magnitude(const TextString& text, std::size_t i, bool hexadecimal, std::uint32_t& magnitude) {
  if (i > text.size()) return false;
  std::uint64_t value = 0;
  for (; i <= text.size(); ++i) {
    const std::uint8_t c = text.at(i);
    if (hexadecimal) {
      const int digit = hex_digit(c);
      if (digit < 0) return false;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFull) return false;
    } else {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      if (value > 2147483647ull) return false;
    }
  }
  magnitude = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

void text_to_number(ParameterBlock& block, const TextString& text) {
  block.number_error = false;
  std::size_t i = 1;
  while (i <= text.size() && text.at(i) == ' ') ++i;
  bool negative = false;
  if (i <= text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
    negative = text.at(i) == '-';
    ++i;
  }
  const bool hexadecimal = i <= text.size() && text.at(i) == '$';
  if (hexadecimal) ++i;
  std::uint32_t magnitude = 0;
  if (!read_magnitude(text, i, hexadecimal, magnitude)) {
    block.number_value = 0;
    block.number_error = true;
    return;
  }
  // A hexadecimal value is a 32-bit two's complement pattern; "-" negates it in 32 bits.
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  block.number_value = static_cast<std::int32_t>(bits);
}

}  // namespace korvel
