// Which of a set of keys a pressed key is, the way WFK reads its key character
// but for several keys at once: "-" is Escape, "+" Enter, a blank any key, and
// any other character the key that types it, letters without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

#include "terminal/key_names.h"

namespace korvel {

// The 1-based position of the first of `keys` (CP437) that `key` is; 0 when it
// is none of them. Without keys, every key is the first.
int key_position(std::string_view keys, PcKey key);

// The same CP437 character, letters without regard to case.
bool same_character(std::uint8_t a, std::uint8_t b);

}  // namespace korvel
