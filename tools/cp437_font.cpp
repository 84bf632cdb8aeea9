// Loading the CP437 glyphs from a .hex font; see cp437_font.h.
#include "tools/cp437_font.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <sys/stat.h>
#include <zlib.h>

#include "text/cp437.h"

namespace korvel {
namespace {

// Where Debian's unifont package puts its .hex file (older releases plain, newer
// ones compressed), and the same under /usr/local for a font installed by hand.
constexpr const char* kFontPlaces[] = {
    "/usr/share/unifont/unifont.hex",       "/usr/share/unifont/unifont.hex.gz",
    "/usr/local/share/unifont/unifont.hex", "/usr/local/share/unifont/unifont.hex.gz",
};

// stat follows symbolic links, so a link to a font file counts, while a directory or a missing
// path does not.
bool is_regular_file(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Takes either letter case and rejects the whole text on one bad digit. The limit of six digits
// keeps the value within 0xFFFFFF, so the sum cannot overflow. "2588" goes through 2, 37 and 600
// to 9608.
std::optional<unsigned> hex_value(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value;
}

// One line "CODEPOINT:BITMAP"; only the 8x16 glyphs (32 hex digits) are taken, the
// double-width ones and anything malformed are passed over.
bool parse_glyph_line(std::string_view line, char32_t& character, Cp437Font::Glyph& glyph) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || line.size() - colon - 1 != 2 * kGlyphHeight) return false;
  const std::optional<unsigned> code_point = hex_value(line.substr(0, colon));
  if (!code_point) return false;
  for (int row = 0; row < kGlyphHeight; ++row) {
    // Two digits make one row: with the colon at index 4, row 3 is read from indexes 11 and 12.
    const std::optional<unsigned> bits = hex_value(line.substr(colon + 1 + 2 * static_cast<std::size_t>(row), 2));
    // Some rows may already be written here, so the glyph means something only when the result is
    // true.
    if (!bits) return false;
    glyph[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(*bits);
  }
  character = static_cast<char32_t>(*code_point);
  return true;
}

// Pads to at least four digits, as in U+0041; longer values keep all their digits.
std::string code_point_name(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace

// The caller's name wins over KORVEL_FONT, and that over the usual places. The first two are taken
// without a look at the disk, so a wrong name shows up only when the font is opened.
bool find_font(const std::string& named, std::string& path, std::string& error) {
  if (!named.empty()) {
    path = named;
    return true;
  }
  const char* from_environment = std::getenv("KORVEL_FONT");
  // A variable set to nothing counts as unset.
  if (from_environment != nullptr && *from_environment != '\0') {
    path = from_environment;
    return true;
  }
  for (const char* place : kFontPlaces) {
    if (is_regular_file(place)) {
      path = place;
      return true;
    }
  }
  error = "no font for the picture: install the unifont package (" + std::string(kFontPlaces[0]) +
          "), or name a .hex font with --font FILE or KORVEL_FONT";
  return false;
}

// Fills the glyphs by CP437 code. When it returns false, the font may already hold some of the new
// glyphs.
bool load_cp437_font(const std::string& path, Cp437Font& font, std::string& error) {
  // Code 0 stays blank, as the PC shows it; every other code needs its glyph.
  std::unordered_map<char32_t, std::uint8_t> wanted;
  // Keyed by character because the font's lines are. Found characters are erased, so what remains
  // at the end is what the font lacks.
  for (int code = 1; code < 256; ++code) wanted.emplace(cp437_to_unicode(static_cast<std::uint8_t>(code)), code);
  font.glyphs[0] = {};

  // Cleared first because gzopen can fail for lack of memory without setting errno, and an old
  // value would then name the wrong cause.
  errno = 0;
  // gzopen reads uncompressed files as they are, so one path serves .hex and .hex.gz; "e" closes
  // the descriptor on exec.
  gzFile file = gzopen(path.c_str(), "rbe");
  if (file == nullptr) {
    error = "cannot open the font " + path + ": " + (errno != 0 ? std::strerror(errno) : "out of memory");
    return false;
  }
  char line[1024];
  while (!wanted.empty() && gzgets(file, line, sizeof line) != nullptr) {
    const std::size_t length = std::strlen(line);
    // A last line without a newline is shorter than the buffer and is still parsed.
    const bool whole = length > 0 && line[length - 1] == '\n';
    // A line too long for the buffer is no glyph of ours: skip the rest of it.
    if (!whole && length == sizeof line - 1) {
      // An int, so that the end marker -1 stays distinct from the byte 0xff.
      int c;
      while ((c = gzgetc(file)) != -1 && c != '\n') {
      }
      continue;
    }
    char32_t character;
    Cp437Font::Glyph glyph;
    if (!parse_glyph_line(std::string_view(line, length), character, glyph)) continue;
    const auto entry = wanted.find(character);
    // Also passes over a repeated character: its first glyph was kept and its entry erased.
    if (entry == wanted.end()) continue;
    font.glyphs[entry->second] = glyph;
    wanted.erase(entry);
  }
  int status = Z_OK;
  const char* message = gzerror(file, &status);
  // Copied before gzclose, which frees the message along with the file. Z_ERRNO means the cause is
  // in errno.
  const std::string read_error = status == Z_ERRNO ? std::strerror(errno) : message;
  gzclose(file);
  // Checked before the missing glyphs, since a failed read would leave some missing too.
  if (status != Z_OK) {
    error = "cannot read the font " + path + ": " + read_error;
    return false;
  }
  if (!wanted.empty()) {
    std::uint8_t first = 255;
    char32_t first_character = 0;
    for (const auto& [character, code] : wanted) {
      // Picks the lowest missing code, so the message does not depend on the map's order. The <=
      // lets code 255 be chosen when it is the only one.
      if (code <= first) first = code, first_character = character;
    }
    error = path + " has no 8x16 glyph for " + code_point_name(first_character) + " (CP437 code " +
            std::to_string(first) + ")";
    if (wanted.size() > 1) error += " nor for " + std::to_string(wanted.size() - 1) + " other codes";
    error += "; it must be a .hex font such as GNU Unifont's";
    return false;
  }
  return true;
}

}  // namespace korvel
