// Reading a control sequence's parameters; see csi_parameters.h.
#include "terminal/csi_parameters.h"

namespace korvel {
namespace {

bool is_private_byte(char c) { return c >= '<' && c <= '?'; }
bool is_parameter_byte(char c) { return c >= 0x30 && c <= 0x3F; }

}  // namespace

// A leader is taken only as the first byte; a later one falls through to the last branch and ends
// the reading as malformed, with the numbers read so far kept.
CsiParameters::CsiParameters(std::string_view bytes) {
  if (!bytes.empty() && is_private_byte(bytes[0])) {
    leader_ = bytes[0];
    bytes.remove_prefix(1);
  }
  if (bytes.empty()) return;
  // Any byte left means one number at least, and each ";" adds another, so ";5" counts two.
  count_ = 1;
  bool in_sub_parameter = false;
  // Reading stops where the parameters stop making sense.
  for (const char c : bytes) {
    if (c == ';') {
      if (count_ == kMostNumbers) {
        well_formed_ = false;
        return;
      }
      ++count_;
      in_sub_parameter = false;
    } else if (c == ':') {
      in_sub_parameter = true;
      sub_parameters_ = true;
    } else if (c >= '0' && c <= '9') {
      // Digits after ":" are dropped until the next ";", so "38:2:255;1" gives 38 and 1.
      if (in_sub_parameter) continue;
      int& n = numbers_[count_ - 1];
      const int digit = c - '0';
      // The limit is tested before multiplying, so `n` cannot overflow: 9999 then 9 gives 99999,
      // while 10000 then 0 exceeds 9999 and is clamped.
      n = n > (kLargestNumber - digit) / 10 ? kLargestNumber : n * 10 + digit;
      given_[count_ - 1] = true;
    } else {
      well_formed_ = false;
      return;
    }
  }
}

bool read_cursor_report(std::string_view bytes, std::size_t& length, int& row, int& column) {
  if (bytes.size() < 2 || bytes[0] != '\x1b' || bytes[1] != '[') return false;
  std::size_t end = 2;
  while (end < bytes.size() && is_parameter_byte(bytes[end])) ++end;
  if (end >= bytes.size() || bytes[end] != 'R') return false;
  const CsiParameters p(bytes.substr(2, end - 2));
  if (p.leader() != 0 || !p.numbers_only() || p.count() != 2 || !p.given(0) || !p.given(1)) return false;
  // The outputs are written only on success.
  length = end + 1;
  row = p.number(0);
  column = p.number(1);
  return true;
}

}  // namespace korvel
