// The nearest ASCII forms of CP437, for terminals whose character set is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace korvel {
namespace {

std::string ascii_of(std::initializer_list<int> codes) {
  std::string out;
  for (int code : codes) out.push_back(cp437_to_ascii(static_cast<std::uint8_t>(code)));
  return out;
}

TEST(Cp437Ascii, NearestForms) {
  EXPECT_EQ(ascii_of({0, 255, 'A', '~', ' '}), "  A~ ");
  EXPECT_EQ(ascii_of({0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}), "+-+|++") << "single box";
  EXPECT_EQ(ascii_of({0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xCE}), "+-+|+++") << "double box";
  EXPECT_EQ(ascii_of({0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF}), "######") << "shades and blocks";
  EXPECT_EQ(ascii_of({0x80, 0x81, 0x82, 0x8E, 0x99, 0xA4, 0xE1}), "CueAOnB") << "letters lose their accents";
  EXPECT_EQ(ascii_of({0x18, 0x19, 0x1A, 0x1B, 0x10, 0x11}), "^v><><") << "arrows";
  for (int code = 0; code < 256; ++code) {
    const char c = cp437_to_ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << code << " is sent as a printable character";
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, code);
    }
  }
}

}  // namespace
}  // namespace korvel
