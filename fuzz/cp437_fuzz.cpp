// Fuzz target: the CP437 conversions. The input is taken both as text from the
// system and as CP437 text. Checked: what goes out is valid UTF-8 with one
// character per code, and text handed to the system comes back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/cp437.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The number of characters of valid UTF-8, or -1.
long utf8_characters(std::string_view text) {
  long count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    char32_t character;
    if (!korvel::decode_utf8(text, i, character)) return -1;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string cp437 = korvel::system_text_to_cp437(bytes);
  const long characters = utf8_characters(bytes);
  require(cp437.size() == (characters >= 0 ? static_cast<std::size_t>(characters) : size));

  const std::string system = korvel::cp437_to_system_text(bytes);
  require(utf8_characters(system) == static_cast<long>(size));
  require(korvel::system_text_to_cp437(system) == bytes);

  const std::string shown = korvel::cp437_to_display_utf8(bytes);
  require(utf8_characters(shown) == static_cast<long>(size));
  for (char c : bytes) {
    const char ascii = korvel::cp437_to_ascii(static_cast<std::uint8_t>(c));
    require(ascii >= 0x20 && ascii < 0x7F);
  }
  return 0;
}
