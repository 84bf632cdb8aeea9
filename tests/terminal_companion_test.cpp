// The companion's coloured views of the display: the ansi dump read back cell by
// cell, the html page, and `show`, which repaints the whole display on a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program.h"
#include "support/required_tools.h"
#include "support/tmux.h"
#include "text/cp437.h"

namespace korvel::testing {
namespace {

// Tests of the views store a display, run the companion program on it and compare what comes out
// with the stored bytes. The ansi dump and the pane painted by show are read back as 80x25 cells,
// so those checks do not depend on which escape sequences were sent; the html page is searched as
// text. The display has to be stored before the program runs, since that is a separate process.
class CompanionViews : public ::testing::Test, public ProgramFixture {
 protected:
  // A display with every code and every attribute, a '<' and an '&' for the page.
  DisplayState varied_display() {
    DisplayState state = DisplayState::fresh();
    // 7 and 256 share no factor, so cell * 7 goes through all 256 attributes in the first 256
    // cells. The pairs then repeat, which ties each code to one attribute: '<' (60) has 420 - 256
    // = 164.
    for (std::size_t cell = 0; cell < 2000; ++cell) {
      state.video_cells[cell * 2] = static_cast<std::uint8_t>(cell % 256);
      state.video_cells[cell * 2 + 1] = static_cast<std::uint8_t>((cell * 7) % 256);
    }
    state.cursor_column = 5;
    state.cursor_row = 2;
    set_display(state);
    return state;
  }
};

// A PC attribute has blue in bit 0 and red in bit 2, ANSI the reverse, so these two bits swap
// while green and the bright bit stay: 6 (brown) gives 3, 14 gives 11.
int ansi_colour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

TEST_F(CompanionViews, AnsiDumpShowsEveryCellInItsColours) {
  const DisplayState state = varied_display();
  for (const char* colour_term : {"", "truecolor"}) {
    set_env("COLORTERM", std::string(colour_term));
    const ProgramResult r = korvel_screen({"dump", "--format", "ansi"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 25);
    const CapturedPane pane = parse_capture(r.out, 80, 25);
    for (int cell = 0; cell < 2000; ++cell) {
      const CapturedCell& c = pane.cells[static_cast<std::size_t>(cell)];
      const std::uint8_t attribute = state.video_cells[static_cast<std::size_t>(cell) * 2 + 1];
      ASSERT_EQ(c.text, cp437_to_display_utf8(std::string(1, static_cast<char>(state.video_cells[cell * 2]))));
      ASSERT_EQ(c.blink, (attribute & 0x80) != 0) << "cell " << cell;
      if (*colour_term == '\0') {
        ASSERT_EQ(c.foreground, ansi_colour(attribute & 0x0F)) << "cell " << cell;
        // The top attribute bit is blink, so the background has three bits and is never a bright
        // colour.
        ASSERT_EQ(c.background, ansi_colour((attribute >> 4) & 7)) << "cell " << cell;
      } else {
        // Only the 24-bit flag is checked here, not the colour's value.
        ASSERT_TRUE(c.foreground & CapturedCell::kRgb) << "cell " << cell;
      }
    }
  }
}

TEST_F(CompanionViews, HtmlDumpIsAStandalonePageOfTheScreen) {
  DisplayState state = DisplayState::fresh();
  const std::string text = "<b>&";
  for (std::size_t i = 0; i < text.size(); ++i) state.video_cells[i * 2] = static_cast<std::uint8_t>(text[i]);
  state.video_cells[1] = 0x9E;  // blinking yellow on blue
  // Two rows of 80 two-byte cells come before it, so byte 321 is the attribute of column 1, row 3.
  state.video_cells[2 * 80 * 2 + 1] = 0x46;  // brown on red
  state.cursor_column = 40;
  state.cursor_row = 10;
  set_display(state);
  const ProgramResult r = korvel_screen({"dump", "--format", "html"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::string& page = r.out;
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("monospace"), std::string::npos);
  EXPECT_NE(page.find(".f6 { color: #aa5500; }"), std::string::npos) << "the VGA brown";
  EXPECT_NE(page.find("@keyframes"), std::string::npos);
  // 0x9E splits into foreground 14, background 1 and the blink bit. The span closes after one
  // character because the next cell has the fresh display's attribute.
  EXPECT_NE(page.find("<span class=\"f14 b1 k\">&lt;</span>"), std::string::npos) << page.substr(0, 2000);
  EXPECT_NE(page.find("b&gt;&amp;"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"f6 b4\">"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos) << "no text is taken as markup";
  const std::size_t start = page.find("<pre"), end = page.find("</pre>");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(std::count(page.begin() + static_cast<long>(start), page.begin() + static_cast<long>(end), '\n'), 25);
  EXPECT_NE(page.find("<span class=\"f7 b0 cursor\"> </span>"), std::string::npos) << "the cursor blinks at 40,10";
}

TEST_F(CompanionViews, ShowNeedsATerminal) {
  const ProgramResult r = korvel_screen({"show"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("terminal"), std::string::npos);
  const std::string usage = korvel_screen({"--help"}).out;
  for (const char* word : {"show", "ansi", "html"}) EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST_F(CompanionViews, ShowRepaintsTheWholeDisplay) {
  KORVEL_SKIP_WITHOUT("tmux");
  const DisplayState state = varied_display();
  TmuxServer tmux;
  // The pane is full of other text first: show paints over all of it.
  ASSERT_TRUE(tmux.start(80, 25,
                         "yes 'other text' | head -100; export KORVEL_SCREEN=" + shell_quote(display_path()) +
                             " LC_ALL=C.UTF-8 TERM=screen; " + shell_quote(KORVEL_SCREEN_BINARY) + " show; " +
                             tmux.signal_done() + "; exec sleep 60"));
  // The signal follows the end of show, and the sleep keeps the pane open for the capture and the
  // cursor query.
  ASSERT_TRUE(tmux.wait_done());
  const CapturedPane pane = tmux.capture();
  for (int cell = 0; cell < 2000; ++cell) {
    ASSERT_EQ(pane.cells[static_cast<std::size_t>(cell)].text,
              cp437_to_display_utf8(std::string(1, static_cast<char>(state.video_cells[cell * 2]))))
        << "cell " << cell;
  }
  int column, row;
  bool visible;
  tmux.cursor(column, row, visible);
  // Column 5, row 2 is where varied_display put the cursor, so painting the last cell must not
  // leave it elsewhere.
  EXPECT_EQ(column, 5);
  EXPECT_EQ(row, 2);
}

}  // namespace
}  // namespace korvel::testing
