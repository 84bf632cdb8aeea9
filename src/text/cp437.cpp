// The CP437 table and the conversions to and from UTF-8; see cp437.h.
#include "text/cp437.h"

#include <algorithm>
#include <array>

namespace korvel {
namespace {

constexpr std::array<char16_t, 32> kLowGraphics = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by code minus 128: 0xC4 is entry 68, U+2500.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The nearest ASCII forms, in the order of the two tables above. Single lines are
// - and |, double lines = and H, every corner and junction +; the shades go from
// light to dark as . : #, the full block is @, the half blocks _ [ ] " and the
// small square o, so that each of them stays told apart from the others.
constexpr std::string_view kLowAscii = " oo*****#o#*****><|!PS-|^v><L-^v";
// Eight rows of sixteen, one for each high digit of the code from 8 to F: 0xC4 is row 4, column 4,
// a "-".
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    ".:#|++++++H+++++"
    "++++-++++++++=++"
    "+++++++++++@_[]\""
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2o ";
// A character too few or too many would shift the forms after it, so the lengths are checked at
// compile time.
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 128);

// Unicode to CP437 in two steps, both lookups: the page of 256 characters, then
// the code within it. Only the pages that hold a CP437 character have codes; 0
// stands for none.
constexpr char32_t cp437_unicode(int code) {
  if (code < 32) return kLowGraphics[static_cast<std::size_t>(code)];
  // The house lies in neither table, so it is given here.
  if (code == 127) return 0x2302;
  if (code < 128) return static_cast<char32_t>(code);
  return kHighHalf[static_cast<std::size_t>(code - 128)];
}

// One more than the highest page, 0x26. A table entry beyond it would index past the arrays while
// they are built, which stops the compilation.
constexpr std::size_t kPagesCovered = 0x27;  // the highest character is U+266B

// Counts the distinct pages that hold a non-ASCII CP437 character, so that the reverse table has a
// row for each of these and none for the others. The two tables and the house touch nine pages,
// hence nine rows of 256 codes instead of 39.
constexpr std::size_t pages_used() {
  std::array<bool, kPagesCovered> used{};
  std::size_t count = 0;
  for (int code = 1; code < 256; ++code) {
    const char32_t c = cp437_unicode(code);
    if (c < 0x80 || used[c >> 8]) continue;
    used[c >> 8] = true;
    ++count;
  }
  return count;
}

// A character is found by its high bits in `page_slot`, which names a row of `codes`, and by its
// low eight bits within that row.
struct ReverseTable {
  std::array<std::uint8_t, kPagesCovered> page_slot{};  // a page's codes, plus one; 0: none
  std::array<std::array<std::uint8_t, 256>, pages_used()> codes{};
};

constexpr ReverseTable build_reverse() {
  ReverseTable table{};
  std::uint8_t slots = 0;
  // Code 0 is left out because a 0 in `codes` means that the character has no code.
  for (int code = 1; code < 256; ++code) {
    const char32_t c = cp437_unicode(code);
    // unicode_to_cp437 answers for ASCII before it looks at the table, so these need no entry.
    if (c < 0x80) continue;
    const std::size_t page = c >> 8;
    // Rows are handed out in order of first use, numbered from 1 so that 0 can mean none: code 1
    // (U+263A) gives page 0x26 slot 1, and code 7 (U+2022) gives page 0x20 slot 2.
    if (table.page_slot[page] == 0) table.page_slot[page] = ++slots;
    table.codes[table.page_slot[page] - 1u][c & 0xff] = static_cast<std::uint8_t>(code);
  }
  return table;
}

constexpr ReverseTable kReverse = build_reverse();
static_assert(kReverse.codes[kReverse.page_slot[0x25] - 1u][0x00] == 0xC4);  // ─

}  // namespace

// The caller must pass an `i` below the size, as the lead byte is read unchecked. The work is done
// in locals, and `i` and `out` are written only on success.
bool decode_utf8(std::string_view s, std::size_t& i, char32_t& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  }
  std::size_t extra;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a character.
    return false;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text
    // fails here.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 94 80 goes from 0x2 to 0x94 to 0x2500.
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // `minimum` catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  out = value;
  i += extra + 1;
  return true;
}

char32_t cp437_to_unicode(std::uint8_t code) { return cp437_unicode(code); }

std::uint8_t unicode_to_cp437(char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  const std::size_t page = character >> 8;
  // Pages past the table must be refused before the lookup: U+1F600 is page 0x1F6.
  if (page >= kReverse.page_slot.size() || kReverse.page_slot[page] == 0) return '?';
  const std::uint8_t code = kReverse.codes[kReverse.page_slot[page] - 1u][character & 0xff];
  // A covered page still has gaps: page 0x01 holds only U+0192, so U+0100 finds 0 and becomes "?".
  return code == 0 ? '?' : code;
}

char cp437_to_ascii(std::uint8_t code) {
  if (code < 32) return kLowAscii[code];
  if (code == 127) return '^';
  if (code < 128) return static_cast<char>(code);
  return kHighAscii[code - 128];
}

std::string system_text_to_cp437(std::string_view bytes) {
  // Plain ASCII, as most script lines are, stands for itself.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(bytes);
  }
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t c;
    // One malformed sequence discards what was converted so far and returns the whole input
    // unchanged. C3 A9 alone becomes 0x82, but followed by a stray FF all three bytes come back as
    // they were.
    if (!decode_utf8(bytes, i, c)) return std::string(bytes);
    out.push_back(static_cast<char>(unicode_to_cp437(c)));
  }
  return out;
}

// The shortest form is chosen by range: U+00E9 takes two bytes, C3 A9, and U+2500 three, E2 94 80.
// The value is not checked, so surrogates and values above U+10FFFF are the caller's to avoid.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string cp437_to_display_utf8(std::string_view text) {
  std::string out;
  // Three bytes a code is the most needed, since the tables hold 16-bit characters.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    // Without this, code 0 would put a NUL byte in the output and 255 a no-break space.
    append_utf8(out, code == 0 || code == 255 ? U' ' : cp437_to_unicode(code));
  }
  return out;
}

std::string cp437_to_system_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    // The raw code below 128 bypasses the graphic forms, so a tab stays a tab and 127 does not
    // turn into the house. Code 255 becomes U+00A0 here, not a space.
    append_utf8(out, code < 128 ? code : cp437_to_unicode(code));
  }
  return out;
}

}  // namespace korvel
