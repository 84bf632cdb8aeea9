// Text as it was typed or given, kept exactly, beside what the screen shows of it.
// Each character of valid UTF-8 is its Unicode code point; a byte that is no UTF-8
// is a code point of its own (U+DC80 to U+DCFF, which no valid UTF-8 holds) that
// turns back into that byte. The screen shows a character as a session shows one
// printed by a program: its CP437 form, else the nearest one a reader recognises,
// else "?"; a byte that is no UTF-8 as the CP437 code it is, as korvel shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/key_names.h"

namespace korvel {

std::u32string typed_text(std::string_view bytes);
// The text as it was typed: the same bytes that made it.
std::string typed_utf8(std::u32string_view text);

// The CP437 code the screen shows for a character.
std::uint8_t shown_code(char32_t character);
// Whether the PC has no code of the character (the screen shows a stand-in or
// "?" for it).
bool pc_lacks(char32_t character);
// Whether the character stands for a byte that is no UTF-8.
bool is_lone_byte(char32_t character);

// A key read, with the character it typed: 0 for a key that types none (an
// extended key, a control key).
struct TypedKey {
  PcKey key;
  char32_t character = 0;
};

// The key and its character: the one whose bytes the terminal sent (`typed`, as
// the keyboard keeps them), else, for a key that came with its code alone, the
// character of the code.
TypedKey typed_key(PcKey key, std::string_view typed = {});

}  // namespace korvel
