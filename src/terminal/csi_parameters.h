// The parameters of a control sequence that a terminal sends (a key, a mouse
// report, the answer to a cursor position request), read into numbers in one
// place for the key decoder and the terminal alike.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace korvel {

// The parameter bytes (0x30-0x3F) between "ESC [" (or "ESC O") and a sequence's
// intermediate and final bytes, as xterm writes them: at most one private leader
// ("<", "=", ">" or "?"), then numbers separated by ";", each of which may carry
// sub-parameters after ":". An empty number reads as 0 and still counts; a number
// beyond kLargestNumber reads as kLargestNumber. A private byte after the start,
// or more than kMostNumbers numbers, make the parameters malformed.
class CsiParameters {
 public:
  static constexpr int kMostNumbers = 16;
  static constexpr int kLargestNumber = 99999;

  explicit CsiParameters(std::string_view bytes);

  // The private leader, or 0 when there is none.
  char leader() const { return leader_; }
  // How many numbers there are: none for no bytes (or the leader alone).
  int count() const { return count_; }
  // Number `index` (from 0): 0 where it was empty or is not there.
  int number(int index) const { return index >= 0 && index < count_ ? numbers_[index] : 0; }
  // Whether number `index` was written with digits.
  bool given(int index) const { return index >= 0 && index < count_ && given_[index]; }
  // Nothing but the leader, digits and ";": well formed, without sub-parameters.
  bool numbers_only() const { return well_formed_ && !sub_parameters_; }
  bool well_formed() const { return well_formed_; }
  bool sub_parameters() const { return sub_parameters_; }

 private:
  std::array<int, kMostNumbers> numbers_{};
  std::array<bool, kMostNumbers> given_{};
  int count_ = 0;
  char leader_ = 0;
  bool well_formed_ = true;
  bool sub_parameters_ = false;
};

// True when `bytes` starts with the answer to a cursor position request,
// "ESC [ row ; column R" (both numbers written, nothing else among them); `length`
// is its length. A report cut off before its "R" is none yet.
bool read_cursor_report(std::string_view bytes, std::size_t& length, int& row, int& column);

}  // namespace korvel
