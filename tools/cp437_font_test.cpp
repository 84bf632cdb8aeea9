// Loading CP437 glyphs from .hex fonts: small fonts written by the test, plain and
// compressed, with the flaws a hand-made font may have, and GNU Unifont itself.
#include "tools/cp437_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "support/temporary_directory.h"
#include "text/cp437.h"

namespace korvel {
namespace {

// Scan line `line` of the test font's glyph for `code`: different for every code.
std::uint8_t test_bits(int code, int line) { return static_cast<std::uint8_t>(code * 7 + line * 13); }

// Builds one .hex line: the code point in at least four hex digits, a colon, then two digits for
// each of the 16 rows. Code 1, whose Unicode form is U+263A, has 1*7 + 0*13 = 7 in row 0 and 7 +
// 13 = 20 in row 1, so its line starts "263A:0714".
std::string hex_line(char32_t character, int code, const char* line_end = "\n") {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:", static_cast<unsigned>(character));
  std::string line = text;
  for (int row = 0; row < kGlyphHeight; ++row) {
    std::snprintf(text, sizeof text, "%02X", test_bits(code, row));
    line += text;
  }
  return line + line_end;
}

// Every code's glyph in the order of the codes' Unicode forms, as Unifont is.
std::string test_font_text(int left_out = -1) {
  // Code 0 gets a glyph with ink (row 1 is 13), so a loader that copied it would fail the blank
  // check. The next two lines must be passed over: one is no glyph, the other gives U+0041 only 2
  // bytes instead of 16, and its full glyph follows in the loop.
  std::string text = hex_line(0x0000, 0) + "not a glyph line\n0041:00FF\n";
  for (int code = 1; code < 256; ++code) {
    // The default of -1 matches no code and so leaves none out. Lines come in code order, which
    // puts U+263A (code 1) before U+0020 (code 32).
    if (code != left_out) text += hex_line(cp437_to_unicode(static_cast<std::uint8_t>(code)), code);
  }
  return text;
}

// Gives each test a directory of its own; the write helpers return full paths there, ready for
// load_cp437_font.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temporary_directory("korvel-font");
  }
  void TearDown() override {
    // With an error_code remove_all reports a failed removal there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string write(const std::string& name, const std::string& text) const {
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is returned. Binary mode keeps "\r\n" as given.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    return dir_ + "/" + name;
  }
  std::string write_compressed(const std::string& name, const std::string& text) const {
    const std::string path = dir_ + "/" + name;
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
    // gzclose writes out the data still held by the compressor; without it the file would be cut
    // short.
    gzclose(file);
    return path;
  }
  std::string dir_;
};

// ASSERT_EQ leaves this helper at the first wrong line, so a bad font gives one message and not up
// to 255 * 16 = 4080. It needs a function returning void, and the calling test goes on after it.
void expect_test_glyphs(const Cp437Font& font) {
  EXPECT_EQ(font.glyphs[0], Cp437Font::Glyph{}) << "code 0 is blank, not Unifont's control picture";
  for (int code = 1; code < 256; ++code) {
    for (int line = 0; line < kGlyphHeight; ++line) {
      ASSERT_EQ(font.glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(line)], test_bits(code, line))
          << "code " << code << " line " << line;
    }
  }
}

TEST_F(FontFiles, EveryCodeFromAPlainOrCompressedFont) {
  for (const std::string& path : {write("font.hex", test_font_text()), write_compressed("font.hex.gz", test_font_text())}) {
    Cp437Font font;
    std::string error;
    ASSERT_TRUE(load_cp437_font(path, font, error)) << error;
    expect_test_glyphs(font);
  }
}

TEST_F(FontFiles, DosLineEndsAndLowerCaseDigits) {
  std::string text;
  // Starting at 1 leaves out any line for U+0000, so this font must load without one.
  for (int code = 1; code < 256; ++code) text += hex_line(cp437_to_unicode(static_cast<std::uint8_t>(code)), code, "\r\n");
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Cp437Font font;
  std::string error;
  ASSERT_TRUE(load_cp437_font(write("dos.hex", text), font, error)) << error;
  expect_test_glyphs(font);
}

TEST_F(FontFiles, AMissingOrDoubleWidthGlyphIsNamed) {
  // The light shade (176, U+2591) left out, then given only as a 16x16 glyph.
  const std::string missing = test_font_text(176);
  // 64 digits are 32 bytes, two for each of 16 rows. The line has a valid form but the wrong
  // width, and must not count as the missing glyph.
  const std::string wide = missing + "2591:" + std::string(64, 'F') + "\n";
  for (const std::string& path : {write("missing.hex", missing), write("wide.hex", wide)}) {
    Cp437Font font;
    std::string error;
    EXPECT_FALSE(load_cp437_font(path, font, error));
    EXPECT_NE(error.find("U+2591 (CP437 code 176)"), std::string::npos) << error;
    // Just one code lacks its glyph, so the message must not count further ones.
    EXPECT_EQ(error.find("other codes"), std::string::npos) << error;
  }
}

TEST_F(FontFiles, FilesThatAreNoFont) {
  const std::string long_line(5000, 'A');
  // The message for text.hex names the first code lacking a glyph and counts the rest: codes 1 to
  // 255 all lack one, so 255 - 1 = 254 others. Code 0 needs none.
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir_ + "/absent.hex", "cannot open the font " + dir_ + "/absent.hex: No such file or directory"},
      {dir_, "cannot read the font " + dir_ + ": Is a directory"},
      {write("text.hex", long_line + "\nhello\n"), "no 8x16 glyph for U+263A (CP437 code 1) nor for 254 other codes"},
  };
  for (const auto& c : cases) {
    Cp437Font font;
    std::string error;
    EXPECT_FALSE(load_cp437_font(c.path, font, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(FontFiles, TheFontNamedComesFirstThenTheEnvironment) {
  std::string path, error;
  // The test creates neither this file nor /named.hex: a path given by option or environment is
  // returned without a check that it exists.
  setenv("KORVEL_FONT", "/from/the/environment.hex", 1);
  ASSERT_TRUE(find_font("/named.hex", path, error));
  EXPECT_EQ(path, "/named.hex");
  ASSERT_TRUE(find_font("", path, error));
  EXPECT_EQ(path, "/from/the/environment.hex");
  // An empty variable counts as unset. What follows depends on the machine, so both a font found
  // under /usr and the message naming unifont are accepted.
  setenv("KORVEL_FONT", "", 1);
  if (find_font("", path, error)) {
    EXPECT_EQ(path.rfind("/usr/", 0), 0u) << path;
  } else {
    EXPECT_NE(error.find("unifont"), std::string::npos) << error;
  }
  // The environment belongs to the whole process, so the variable is cleared for the tests that
  // run later.
  unsetenv("KORVEL_FONT");
}

// GNU Unifont as Debian installs it: the glyphs the PC's own font draws alike.
TEST(Unifont, HoldsEveryCp437Glyph) {
  unsetenv("KORVEL_FONT");
  std::string path, error;
  if (!find_font("", path, error)) GTEST_SKIP() << error;
  Cp437Font font;
  ASSERT_TRUE(load_cp437_font(path, font, error)) << error;
  Cp437Font::Glyph full_block;
  full_block.fill(0xFF);
  EXPECT_EQ(font.glyphs[219], full_block);
  EXPECT_EQ(font.glyphs[196][7], 0xFF) << "the single horizontal line spans the cell";
  EXPECT_EQ(font.glyphs[32], Cp437Font::Glyph{});
  EXPECT_EQ(font.glyphs[255], Cp437Font::Glyph{}) << "the no-break space";
  // Code 255 was checked as blank above and 32 is skipped, so every other code from 1 to 254 must
  // have some pixel set.
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    EXPECT_NE(font.glyphs[static_cast<std::size_t>(code)], Cp437Font::Glyph{}) << "code " << code << " has ink";
  }
}

}  // namespace
}  // namespace korvel
