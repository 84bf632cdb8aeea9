// The five text operations that the front end, the commands and the help screens
// share. Pure functions: each takes its texts by value and returns a new one.
#pragma once

#include <cstdint>

#include "text/text_string.h"

namespace korvel {

// The letters a to z made capitals; every other character, CP437 letters above 127
// included, is left alone.
TextString upper_case(TextString text);

// The text without its leading spaces (only the space counts as blank).
TextString trim_left(TextString text);

// Every occurrence of `character` made a space, then the trailing spaces removed.
TextString trim_right(TextString text, const TextString& character);

// Every occurrence of the first character of `old_char` replaced by the first
// character of `new_char`; deleted when `new_char` is exactly "SQ" or empty.
TextString replace_char(TextString text, const TextString& old_char, const TextString& new_char);

// Equal runs of spaces before and after the text so that it stands in the middle of
// `width`; the text unchanged when it is empty or not shorter than the width.
TextString centre_text(TextString text, std::uint16_t width);

}  // namespace korvel
