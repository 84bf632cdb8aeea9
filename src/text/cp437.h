// Code page 437, the PC's character set, and its one table of Unicode forms. Text
// from the system (argument words, script lines) comes in through here, and text
// for people (the terminal, dumps) and for the system (paths, commands) goes out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

// The Unicode character of a CP437 code, codes 1-31 and 127 in their PC graphic
// forms (smiley faces, card suits, arrows, house); code 0 gives U+0000.
char32_t cp437_to_unicode(std::uint8_t code);

// The CP437 code of a Unicode character, or '?' when it has none. Characters below
// U+0080 keep their code, so control characters stay what they are.
std::uint8_t unicode_to_cp437(char32_t character);

// An argument word or a script line made CP437: valid UTF-8 character by character,
// anything else byte for byte.
std::string system_text_to_cp437(std::string_view bytes);

// CP437 text for a person: UTF-8 with every code in its graphic form; 0 and 255,
// which the PC shows blank, as spaces.
std::string cp437_to_display_utf8(std::string_view text);

// CP437 text handed back to the system (program paths, command text): UTF-8, with
// the control codes 0-31 and 127 kept as the bytes they are.
std::string cp437_to_system_text(std::string_view text);

// The nearest ASCII character of a CP437 code, for a terminal whose character set
// is not UTF-8: letters lose their accents, single lines become - | and double
// lines = H (corners and junctions +), the shades . : #, the blocks @ _ [ ] " o.
// Codes 0 and 255 give a space; codes below 32 and 127 a printable stand-in.
char cp437_to_ascii(std::uint8_t code);

// Decodes one UTF-8 character at `i`, advancing `i` past it; false (and `i` left
// alone) on a malformed, overlong, surrogate or cut-off sequence.
bool decode_utf8(std::string_view bytes, std::size_t& i, char32_t& character);

// Appends one character in UTF-8.
void append_utf8(std::string& out, char32_t character);

}  // namespace korvel
