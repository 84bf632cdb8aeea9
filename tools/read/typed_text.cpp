// Text kept as typed; see typed_text.h.
#include "tools/read/typed_text.h"

#include "text/cp437.h"
#include "text/stand_in_characters.h"

namespace korvel {
namespace {

// Converts between bytes and code points without losing bytes that are no UTF-8, and works out
// what the screen shows for them. Such a byte moves into a range of lone surrogates on the way in,
// where is_lone_byte() recognises it for the way back and for display.
constexpr char32_t kByteBase = 0xDC00;  // + a byte of 0x80 to 0xFF

}  // namespace

std::u32string typed_text(std::string_view bytes) {
  std::u32string text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t character;
    if (decode_utf8(bytes, i, character)) {
      text.push_back(character);
    } else {
      // The cast keeps the byte positive where char is signed: 0xE9 becomes U+DCE9.
      text.push_back(kByteBase + static_cast<unsigned char>(bytes[i++]));
    }
  }
  return text;
}

std::string typed_utf8(std::u32string_view text) {
  std::string bytes;
  for (const char32_t character : text) {
    if (is_lone_byte(character)) {
      bytes.push_back(static_cast<char>(character - kByteBase));
    } else {
      append_utf8(bytes, character);
    }
  }
  return bytes;
}

bool is_lone_byte(char32_t character) { return character >= kByteBase + 0x80 && character <= kByteBase + 0xFF; }

std::uint8_t shown_code(char32_t character) {
  if (is_lone_byte(character)) return static_cast<std::uint8_t>(character - kByteBase);
  return session_cell_code(character);
}

bool pc_lacks(char32_t character) {
  // "?" is also the answer for a character without a code, so a real "?" has to be ruled out
  // first.
  return character != '?' && !is_lone_byte(character) && unicode_to_cp437(character) == '?';
}

TypedKey typed_key(PcKey key, std::string_view typed) {
  TypedKey typed_key{key, 0};
  if (!typed.empty()) {
    const std::u32string text = typed_text(typed);
    // Several characters from one key leave 0; the key's code is not tried instead.
    if (text.size() == 1) typed_key.character = text[0];
  } else if (!key.extended() && key.first >= 0x20 && key.first != 0x7F) {
    typed_key.character = cp437_to_unicode(key.first);
  }
  return typed_key;
}

}  // namespace korvel
