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

// What stops the digits at position `i`: a blank after at least one digit, or
// any other character.
NumberFault stray_at(const TextString& text, std::size_t i, std::size_t first_digit) {
  return text.at(i) == ' ' && i > first_digit ? NumberFault::kBlankAfter : NumberFault::kStray;
}

// Reads the digits from position `i` to the end; the fault when there are none or
// anything else stands among them, or the value leaves its range.
NumberFault read_magnitude(const TextString& text, std::size_t i, bool hexadecimal, std::uint32_t& magnitude) {
  if (i > text.size()) return NumberFault::kNoDigits;
  const std::size_t first_digit = i;
  std::uint64_t value = 0;
  for (; i <= text.size(); ++i) {
    const std::uint8_t c = text.at(i);
    if (hexadecimal) {
      const int digit = hex_digit(c);
      if (digit < 0) return stray_at(text, i, first_digit);
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFull) return NumberFault::kTooLarge;
    } else {
      if (c < '0' || c > '9') return stray_at(text, i, first_digit);
      value = value * 10 + (c - '0');
      if (value > 2147483647ull) return NumberFault::kTooLarge;
    }
  }
  magnitude = static_cast<std::uint32_t>(value);
  return NumberFault::kNone;
}

}  // namespace

NumberFault text_to_number(ParameterBlock& block, const TextString& text) {
  block.number_error = false;
  std::size_t i = 1;
  while (i <= text.size() && text.at(i) == ' ') ++i;
  const bool blank = i > text.size();
  bool negative = false;
  if (i <= text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
    negative = text.at(i) == '-';
    ++i;
  }
  const bool hexadecimal = i <= text.size() && text.at(i) == '$';
  if (hexadecimal) ++i;
  std::uint32_t magnitude = 0;
  if (const NumberFault fault = read_magnitude(text, i, hexadecimal, magnitude); fault != NumberFault::kNone) {
    block.number_value = 0;
    block.number_error = true;
    return blank ? NumberFault::kEmpty : fault;
  }
  // A hexadecimal value is a 32-bit two's complement pattern; "-" negates it in 32 bits.
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  block.number_value = static_cast<std::int32_t>(bits);
  return NumberFault::kNone;
}

}  // namespace korvel
