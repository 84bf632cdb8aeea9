// korvel-screen dump --format png: the real binary's picture of a display, read
// back with libpng and checked pixel by pixel against GNU Unifont's glyphs and the
// VGA colours; its options, and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/png_image.h"
#include "support/program.h"
#include "support/required_tools.h"
#include "support/tmux.h"
#include "tools/cp437_font.h"

namespace korvel::testing {
namespace {

// Puts known cells on a display, has korvel-screen dump them as a PNG, and compares the decoded
// pixels with glyphs from a font loaded by the fixture. SetUp fills that font before a test body
// runs, and expect_glyph depends on it. The tests that compare pixels set the display first, run
// the program, then pass its bytes through picture. The others look at exit statuses, messages and
// output files: 1 when a file cannot be opened, 2 for bad usage. Colours are written as 0xRRGGBB.
constexpr std::uint32_t kBlue = 0x0000AA, kRed = 0xAA0000, kLightGrey = 0xAAAAAA, kYellow = 0xFFFF55,
                        kWhite = 0xFFFFFF, kLightCyan = 0x55FFFF, kBlack = 0x000000;

class PictureDump : public ::testing::Test, public ProgramFixture {
 protected:
  // With no font to be found there is nothing to compare with, so the test is skipped; a font that
  // is found but does not load is a failure instead.
  void SetUp() override {
    set_env("KORVEL_FONT", std::nullopt);
    std::string path, error;
    if (!find_font("", path, error)) GTEST_SKIP() << error;
    ASSERT_TRUE(load_cp437_font(path, font_, error)) << error;
  }

  // A display with known cells: 'A' yellow on blue at 1,1, a medium shade white on
  // red at 80,25, a blinking light cyan 'k' on light grey at 40,13 (shown, on a
  // background without the blink bit), the cursor at 5,2 on light grey on black.
  void set_known_display() const {
    DisplayState state = DisplayState::fresh();
    put(state, 1, 1, 'A', 0x1E);
    put(state, 80, 25, 177, 0x4F);
    // The attribute's high half is the background and its low half the foreground. 0xFB has
    // background 15; without the blink bit, 8, that leaves 7, light grey, under foreground 11,
    // light cyan.
    put(state, 40, 13, 'k', 0xFB);
    state.cursor_column = 5;
    state.cursor_row = 2;
    set_display(state);
  }

  static void put(DisplayState& state, int column, int row, std::uint8_t code, std::uint8_t attribute) {
    // Columns and rows count from 1 and a cell takes two bytes, code then attribute. On 80
    // columns, cell 80,25 gives (24 * 80 + 79) * 2 = 3998, the last pair of the 4000 bytes.
    const std::size_t offset = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
    state.video_cells[offset] = code;
    state.video_cells[offset + 1] = attribute;
  }

  RgbImage picture(const std::string& png) const {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(read_png(png, image, error)) << error;
    return image;
  }

  // Every pixel of a cell is the foreground where Unifont's glyph has ink and the
  // background elsewhere.
  void expect_glyph(const RgbImage& image, int column, int row, std::uint8_t code, std::uint32_t foreground,
                    std::uint32_t background, int scale = 1) const {
    // Counts the pixels set in the glyph, so that a blank glyph cannot pass on background pixels
    // alone.
    int ink = 0;
    for (int y = 0; y < kGlyphHeight * scale; ++y) {
      for (int x = 0; x < kGlyphWidth * scale; ++x) {
        // The high bit of a glyph byte is its leftmost pixel. Dividing by the scale makes each
        // font pixel a square block: at scale 3, x from 0 to 2 all test 0x80 and x = 3 tests 0x40.
        const bool on = (font_.glyphs[code][static_cast<std::size_t>(y / scale)] & (0x80 >> (x / scale))) != 0;
        ink += on;
        // A fatal failure returns from this helper only, so one wrong pixel is reported for the
        // cell and the calling test goes on to its next check.
        ASSERT_EQ(image.at((column - 1) * kGlyphWidth * scale + x, (row - 1) * kGlyphHeight * scale + y),
                  on ? foreground : background)
            << "cell " << column << "," << row << " pixel " << x << "," << y;
      }
    }
    EXPECT_GT(ink, 0) << "code " << int(code) << " has ink in the font";
  }

  Cp437Font font_;
};

TEST_F(PictureDump, TheDisplayInUnifontAndTheVgaColours) {
  set_known_display();
  const ProgramResult r = korvel_screen({"dump", "--format", "png", "-o", "screen.png"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const RgbImage image = picture(read_file("screen.png"));
  // 80 columns of 8 pixels and 25 rows of 16.
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  expect_glyph(image, 1, 1, 'A', kYellow, kBlue);
  expect_glyph(image, 80, 25, 177, kWhite, kRed);
  expect_glyph(image, 40, 13, 'k', kLightCyan, kLightGrey);
  // The cursor: lines 13 and 14 of its cell in the cell's foreground, a blank.
  for (int line = 0; line < kGlyphHeight; ++line) {
    // Samples one pixel column inside cell 5,2: x = 4 * 8 + 3 = 35, and y from 16 to 31. Lines
    // count from 0. The cell is blank, so light grey can only come from the cursor.
    EXPECT_EQ(image.at(4 * kGlyphWidth + 3, kGlyphHeight + line), line == 13 || line == 14 ? kLightGrey : kBlack)
        << "cursor cell line " << line;
  }
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) colours.insert(image.at(x, y));
  }
  // An exact set: a blended or slightly different shade anywhere in the picture would add an
  // eighth colour and fail.
  EXPECT_EQ(colours, (std::set<std::uint32_t>{kBlack, kBlue, kRed, kLightGrey, kYellow, kWhite, kLightCyan}));
  EXPECT_EQ(display().cursor_column, 5) << "the display is left as it was";
}

TEST_F(PictureDump, ScaledToStandardOutput) {
  set_known_display();
  const ProgramResult one = korvel_screen({"dump", "--format=png"});
  const ProgramResult three = korvel_screen({"dump", "--scale", "3", "--format", "png"});
  ASSERT_EQ(three.exit_status, 0) << three.err;
  // Finding the PNG signature at position 0 shows that nothing was printed ahead of the picture on
  // standard output.
  ASSERT_EQ(three.out.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  const RgbImage small = picture(one.out);
  const RgbImage large = picture(three.out);
  ASSERT_EQ(large.width, 1920);
  ASSERT_EQ(large.height, 1200);
  expect_glyph(large, 1, 1, 'A', kYellow, kBlue, 3);
  // The steps 7 and 5 are not multiples of 3, so the samples reach every position within the 3 by
  // 3 blocks while reading only one pixel in 35.
  for (int y = 0; y < large.height; y += 7) {
    for (int x = 0; x < large.width; x += 5) ASSERT_EQ(large.at(x, y), small.at(x / 3, y / 3)) << x << "," << y;
  }
}

TEST_F(PictureDump, AMissingFontIsNamedAndChangesNothing) {
  set_known_display();
  const DisplayState before = display();
  // The font is named once by --font, with no value for KORVEL_FONT, and once by the variable
  // alone; both ways must give the same message and status.
  for (const bool by_option : {true, false}) {
    set_env("KORVEL_FONT", by_option ? std::nullopt : std::optional<std::string>("no-such.hex"));
    std::vector<std::string> args = {"dump", "--format", "png", "-o", "screen.png"};
    if (by_option) args.insert(args.end(), {"--font", "no-such.hex"});
    const ProgramResult r = korvel_screen(args);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "korvel-screen: cannot open the font no-such.hex: No such file or directory\n");
    EXPECT_EQ(access((directory() + "/screen.png").c_str(), F_OK), -1) << "no picture is written";
  }
  EXPECT_EQ(display(), before);
}

TEST_F(PictureDump, OtherFormatsGoToTheOutputFileToo) {
  set_known_display();
  ASSERT_EQ(korvel_screen({"dump", "--output=screen.txt"}).exit_status, 0);
  // Without --format the file must hold the same text as a plain dump prints.
  EXPECT_EQ(read_file("screen.txt"), korvel_screen({"dump"}).out);
  const ProgramResult r = korvel_screen({"dump", "-o", directory() + "/no/such/dir/x.png", "--format", "png"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

TEST_F(PictureDump, APictureIsNotWrittenOnTheTerminal) {
  KORVEL_SKIP_WITHOUT("tmux");
  set_known_display();
  TmuxServer tmux;
  // The program runs in a tmux pane, so its standard output is a terminal. Its status is echoed
  // before the done signal, and the closing sleep keeps the pane alive for the capture.
  ASSERT_TRUE(tmux.start(80, 25,
                         "KORVEL_SCREEN=" + shell_quote(display_path()) + " " + shell_quote(KORVEL_SCREEN_BINARY) +
                             " dump --format png; echo \"status $?\"; " + tmux.signal_done() + "; exec sleep 60"));
  ASSERT_TRUE(tmux.wait_done());
  const std::string screen = tmux.tmux("capture-pane -p");
  EXPECT_NE(screen.find("korvel-screen: a PNG picture is not for the terminal"), std::string::npos) << screen;
  EXPECT_NE(screen.find("status 2"), std::string::npos) << screen;
}

TEST_F(PictureDump, BadUsage) {
  // A scale of 0 or 9, a number with a letter after it, a missing or empty value, an unknown
  // format, and --scale or --font without the PNG format are all usage errors.
  const std::vector<std::string> bad[] = {
      {"dump", "--format", "png", "--scale", "0"}, {"dump", "--format", "png", "--scale", "9"},
      {"dump", "--format", "png", "--scale", "2x"}, {"dump", "--format", "png", "--scale"},
      {"dump", "--scale", "2"},                     {"dump", "--font", "unifont.hex"},
      {"dump", "--format", "png", "-o"},            {"dump", "--format", "png", "--output="},
      {"dump", "--format", "gif"},                  {"dump", "--format"},
      {"dump", "-o", "x.txt", "--output"},
  };
  for (const auto& args : bad) {
    const ProgramResult r = korvel_screen(args);
    EXPECT_EQ(r.exit_status, 2) << args.back();
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace korvel::testing
