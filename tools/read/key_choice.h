// Which of a set of keys a pressed key is, the way WFK reads its key character
// but for several keys at once: "-" is Escape, "+" Enter, a blank any key, and
// any other character the key that types it, letters without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/read/typed_text.h"

namespace korvel {

// The 1-based position of the first of `keys` (characters as typed_text keeps
// them) that `key` is; 0 when it is none of them. Without keys, every key is the
// first. A character the PC lacks is only itself, never the "?" that stands in
// for it.
int key_position(std::u32string_view keys, const TypedKey& key);

// What `key` answers: its name, but for a character whose PC code would name
// another (one the PC lacks, a byte that is no UTF-8) the character as typed.
std::string key_answer(const TypedKey& key);

// The same CP437 character, letters without regard to case.
bool same_character(std::uint8_t a, std::uint8_t b);

}  // namespace korvel
