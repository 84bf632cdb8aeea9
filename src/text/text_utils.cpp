// Text operations on counted strings; see text_utils.h.
#include "text/text_utils.h"

namespace korvel {

TextString upper_case(TextString text) {
  TextString result;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const std::uint8_t c = text.at(i);
    result.append(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  }
  return result;
}

TextString trim_left(TextString text) {
  std::size_t blanks = 0;
  while (blanks < text.size() && text.at(blanks + 1) == ' ') ++blanks;
  text.remove_prefix(blanks);
  return text;
}

TextString trim_right(TextString text, const TextString& character) {
  if (text.empty()) return text;
  // An empty character is never passed by the program; it then only trims spaces.
  if (!character.empty()) text = replace_char(text, character, " ");
  while (!text.empty() && text.last() == ' ') text.remove_suffix(1);
  return text;
}

TextString replace_char(TextString text, const TextString& old_char, const TextString& new_char) {
  // The program never passes an empty old character; the text then stays as it is.
  if (old_char == new_char || old_char.empty()) return text;
  const char old_c = static_cast<char>(old_char.first());
  const bool deleting = new_char == "SQ" || new_char.empty();
  if (!deleting && new_char.first() == old_char.first()) return text;
  // One pass gives the same text as rebuilding it around each first occurrence in turn.
  TextString result;
  for (char c : text.view()) {
    if (c != old_c) {
      result.append(c);
    } else if (!deleting) {
      result.append(static_cast<char>(new_char.first()));
    }
  }
  return result;
}

TextString centre_text(TextString text, std::uint16_t width) {
  const std::size_t n = text.size();
  if (n == 0 || n >= width) return text;
  const std::size_t half = (width - n) / 2;
  if (half == 0) return text;
  // A half longer than a counted string can hold gives as much as fits: the result
  // is cut to 255 characters like every other.
  TextString result;
  for (std::size_t i = 0; i < half && result.size() < TextString::capacity; ++i) result.append(' ');
  result.append(text);
  for (std::size_t i = 0; i < half && result.size() < TextString::capacity; ++i) result.append(' ');
  return result;
}

}  // namespace korvel
