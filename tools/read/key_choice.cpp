// Matching a key against a set of keys; see key_choice.h.
#include "tools/read/key_choice.h"

namespace korvel {
namespace {

// Walks the wanted characters in order until one accepts the pressed key, and turns a key into the
// text it answers. Letter comparisons share one folding of A to Z alone, so other letters keep
// their case.
constexpr std::uint8_t kEnter = 13, kEscape = 27;

template <typename Character>
Character small_letter(Character code) {
  return code >= 'A' && code <= 'Z' ? static_cast<Character>(code + ('a' - 'A')) : code;
}

bool is_key(char32_t wanted, const TypedKey& typed) {
  const PcKey key = typed.key;
  if (wanted == ' ') return true;
  // Comes after the blank, which takes extended keys too; past this point a match needs a typed
  // character or a control code, so ";" (59) doesn't match F1 {0, 59}.
  if (key.extended()) return false;
  if (wanted == '-') return key.first == kEscape;
  if (wanted == '+') return key.first == kEnter;
  // A control key types no character: its code is the character.
  const char32_t character = typed.character != 0 ? typed.character : key.first;
  return small_letter(wanted) == small_letter(character);
}

}  // namespace

std::string key_answer(const TypedKey& key) {
  const char32_t character = key.character;
  if (pc_lacks(character) || is_lone_byte(character)) return typed_utf8(std::u32string(1, character));
  return key_name(key.key);
}

bool same_character(std::uint8_t a, std::uint8_t b) { return small_letter(a) == small_letter(b); }

int key_position(std::u32string_view keys, const TypedKey& key) {
  if (keys.empty()) return 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (is_key(keys[i], key)) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace korvel
