// The nearest ASCII forms of CP437, for terminals whose character set is not UTF-8.
#include <gtest/gtest.h>

#include <set>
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
  struct Case {
    const char* what;
    std::initializer_list<int> codes;
    const char* ascii;
  };
  const Case cases[] = {
      {"blank and ASCII", {0, 255, 'A', '~', ' '}, "  A~ "},
      {"single box: corners, lines, junctions", {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5},
       "+-+|+++++++"},
      {"double box: corners, lines, junctions", {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE},
       "+=+H+++++++"},
      {"mixed single and double corners", {0xD5, 0xB8, 0xD6, 0xB7, 0xD4, 0xBE, 0xD3, 0xBD}, "++++++++"},
      {"shades, light to dark", {0xB0, 0xB1, 0xB2}, ".:#"},
      {"full, lower, left, right and upper blocks, small square", {0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE}, "@_[]\"o"},
      {"letters lose their accents", {0x80, 0x81, 0x82, 0x8E, 0x99, 0xA4, 0xE1}, "CueAOnB"},
      {"arrows", {0x18, 0x19, 0x1A, 0x1B, 0x10, 0x11}, "^v><><"},
  };
  for (const Case& c : cases) EXPECT_EQ(ascii_of(c.codes), c.ascii) << c.what;

  for (int code = 0; code < 256; ++code) {
    const char c = cp437_to_ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << code << " is sent as a printable character";
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, code);
    }
  }
}

TEST(Cp437Ascii, LinesShadesAndBlocksStayApart) {
  // The horizontal and vertical lines, single and double, the corner, the three
  // shades, the blocks and the small square: each has a form of its own.
  const std::string forms = ascii_of({0xC4, 0xB3, 0xCD, 0xBA, 0xDA, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE});
  EXPECT_EQ(std::set<char>(forms.begin(), forms.end()).size(), forms.size()) << forms;
}

}  // namespace
}  // namespace korvel
