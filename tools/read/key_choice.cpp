// Matching a key against a set of keys; see key_choice.h.
#include "tools/read/key_choice.h"

namespace korvel {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27;

// Adds 32 to A to Z only, so 'N' (78) becomes 'n' (110); accented CP437 letters keep their case.
std::uint8_t small_letter(std::uint8_t code) { return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code; }

bool is_key(std::uint8_t wanted, PcKey key) {
  // Tested before the extended keys are refused, so a blank also takes F1 or an arrow.
  if (wanted == ' ') return true;
  if (key.extended()) return false;
  if (wanted == '-') return key.first == kEscape;
  if (wanted == '+') return key.first == kEnter;
  return same_character(wanted, key.first);
}

}  // namespace

bool same_character(std::uint8_t a, std::uint8_t b) { return small_letter(a) == small_letter(b); }

int key_position(std::string_view keys, PcKey key) {
  if (keys.empty()) return 1;
  // The first match wins, so characters placed after a blank are never reached.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (is_key(static_cast<std::uint8_t>(keys[i]), key)) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace korvel
