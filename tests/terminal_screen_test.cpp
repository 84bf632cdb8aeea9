// korvel's display on a real terminal: tmux runs the programs in panes of several
// sizes and `capture-pane` shows what a person sees, cell by cell, characters and
// colours, compared with the display the call left.
#include <gtest/gtest.h>

#include <string>

#include "support/korvel_pane.h"
#include "terminal/terminal_colours.h"
#include "text/cp437.h"

namespace korvel::testing {
namespace {

int ansi_colour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

int expected_colour(int pc, ColourMode mode) {
  if (mode == ColourMode::kAnsi16) return ansi_colour(pc);
  const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(pc)];
  return CapturedCell::kRgb | (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
}

std::string glyph(std::uint8_t code) { return cp437_to_display_utf8(std::string(1, static_cast<char>(code))); }

// Every code once per 256 cells, every attribute (all foreground and background
// pairs, with and without blink) once per 256 cells, in different combinations.
std::string every_code_and_colour() {
  std::string image;
  for (int i = 0; i < 2000; ++i) {
    image.push_back(static_cast<char>(i % 256));
    image.push_back(static_cast<char>((i * 11 + i / 256) % 256));
  }
  return image;
}

// The letter row `row` of the pattern that fills a pane before a test paints on it.
char pattern_letter(int row) { return static_cast<char>('a' + (row - 1) % 26); }

class TerminalScreen : public KorvelPane {
 protected:
  // The shell text that fills the pane with the letter pattern, then runs `body`
  // with korvel's environment, then tells the test it is done.
  std::string pane_command(int columns, int rows, const std::string& environment, const std::string& body) {
    std::string command = "for r in $(seq 1 " + std::to_string(rows) + "); do printf '\\033[%d;1H' $r; ";
    command += "l=$(printf \"\\\\$(printf %03o $((96 + (r - 1) % 26 + 1)))\"); ";
    command += "printf \"%0" + std::to_string(columns) + "d\" 0 | tr 0 \"$l\"; done; ";
    command += korvel_environment() + "unset NO_COLOR COLORTERM; " + environment + "; ";
    command += body + "; " + tmux_.signal_done() + "; exec sleep 60";
    return command;
  }

  bool run_in_pane(int columns, int rows, const std::string& environment, const std::string& body) {
    if (!tmux_.start(columns, rows, pane_command(columns, rows, environment, body))) return false;
    return tmux_.wait_done();
  }

  // The pane's top-left 80x25 (what fits) shows `state`; the rest holds the pattern,
  // moved up `scrolled` rows in the rows that scrolled with the display.
  void expect_pane_shows(const DisplayState& state, ColourMode mode, int scrolled = 0) {
    const CapturedPane pane = tmux_.capture();
    int failures = 0;
    for (int row = 1; row <= pane.rows && failures < 10; ++row) {
      for (int column = 1; column <= pane.columns && failures < 10; ++column) {
        const CapturedCell& cell = pane.at(column, row);
        std::string want_text;
        if (column <= kScreenColumns && row <= kScreenRows) {
          const std::size_t at = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
          const std::uint8_t attribute = state.video_cells[at + 1];
          want_text = glyph(state.video_cells[at]);
          const int fg = expected_colour(attribute & 0x0F, mode);
          const int bg = expected_colour((attribute >> 4) & 0x07, mode);
          const bool blink = (attribute & 0x80) != 0;
          if (cell.text != want_text || cell.foreground != fg || cell.background != bg || cell.blink != blink) {
            ADD_FAILURE() << "cell " << column << "," << row << ": shows '" << cell.text << "' fg " << cell.foreground
                          << " bg " << cell.background << " blink " << cell.blink << "; the display holds '"
                          << want_text << "' fg " << fg << " bg " << bg << " blink " << blink;
            ++failures;
          }
          continue;
        }
        if (row <= kScreenRows) {
          const int source = row + scrolled;
          want_text = source <= kScreenRows ? std::string(1, pattern_letter(source)) : " ";
        } else {
          want_text = std::string(1, pattern_letter(row));
        }
        if (cell.text != want_text) {
          ADD_FAILURE() << "cell " << column << "," << row << " outside the screen shows '" << cell.text
                        << "', not '" << want_text << "'";
          ++failures;
        }
      }
    }
  }

  void expect_cursor(int column, int row, bool visible) {
    int c, r;
    bool v;
    tmux_.cursor(c, r, v);
    EXPECT_EQ(c, column);
    EXPECT_EQ(r, row);
    EXPECT_EQ(v, visible);
  }

  std::string probe() const { return shell_quote(TERMINAL_PROBE_BINARY); }
  std::string screen_tool() const { return shell_quote(KORVEL_SCREEN_BINARY); }
  std::string korvel_tool() const { return shell_quote(KORVEL_BINARY); }

};

struct PaneCase {
  int columns, rows;
  ColourMode mode;
};

class TerminalScreenSizes : public TerminalScreen, public ::testing::WithParamInterface<PaneCase> {};

// A call changes the whole screen to every code in every colour pair; then one
// scrolls it three rows. The terminal shows each result exactly, in every size.
TEST_P(TerminalScreenSizes, EveryCodeAndColourThenAScroll) {
  const PaneCase p = GetParam();
  write_file("codes.bin", every_code_and_colour());
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string environment = p.mode == ColourMode::kTrueColour ? "export COLORTERM=truecolor" : ":";
  ASSERT_TRUE(run_in_pane(p.columns, p.rows, environment,
                          screen_tool() + " show; " + probe() + " paint load codes.bin cursor 17 9"));
  expect_pane_shows(display(), p.mode);
  expect_cursor(std::min(17, p.columns), std::min(9, p.rows), true);
  tmux_.stop();

  ASSERT_TRUE(run_in_pane(p.columns, p.rows, environment,
                          screen_tool() + " show; " + probe() + " paint scroll 3 30 cursor 80 25 hide"));
  const DisplayState scrolled = display();
  EXPECT_EQ(scrolled.video_cells[kCellBytes - 1], 30) << "the new bottom row is in attribute 30";
  expect_pane_shows(scrolled, p.mode, 3);
  // A pane without column 80 of row 25 has the cursor at the start of its last row.
  const bool fits = p.columns >= 80 && p.rows >= 25;
  expect_cursor(fits ? 80 : 1, std::min(25, p.rows), false);
}

INSTANTIATE_TEST_SUITE_P(Panes, TerminalScreenSizes,
                         ::testing::Values(PaneCase{80, 25, ColourMode::kAnsi16}, PaneCase{120, 40, ColourMode::kAnsi16},
                                           PaneCase{60, 20, ColourMode::kAnsi16},
                                           PaneCase{80, 25, ColourMode::kTrueColour},
                                           PaneCase{120, 40, ColourMode::kTrueColour}));

// korvel's own commands on a small pane: a row that runs past the pane's right
// edge is cut there, never wrapped onto the next row.
TEST_F(TerminalScreen, CommandsOnASmallPaneAreClipped) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string k = korvel_tool();
  ASSERT_TRUE(run_in_pane(60, 20, ":",
                          screen_tool() + " show; " + k + " 'CL(1)'; " + k + " 'BX(40,2,75,12,2,14,1)'; " + k +
                              " 'WRC(50,3,4,15) a row that runs past column sixty'"));
  const DisplayState state = display();
  EXPECT_EQ(state.video_cells[((2 * 80) + 50) * 2], 'a') << "the text after its separating blank";
  expect_pane_shows(state, ColourMode::kAnsi16);
}

// On a pane smaller than the screen, a cursor beyond its edge is left at the start
// of the nearest row the pane has: the shell's next prompt lands there, and neither
// wraps nor scrolls the picture.
TEST_F(TerminalScreen, ASmallPaneKeepsThePictureWhenTheShellPromptsAgain) {
  struct Case {
    const char* last_command;
    int prompt_row;
  };
  const Case cases[] = {{"XY(80,25)", 20}, {"XY(70,10)", 10}, {"XY(30,25)", 20}, {"WRC(50,20,1,15) past the edge", 20}};
  const std::string k = korvel_tool();
  for (const Case& c : cases) {
    ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
    const std::string body = k + " 'CL(1)'; " + k + " 'WRC(1,1,1,15) top'; " + k + " 'WRC(1,19,1,15) above'; " + k +
                             " " + shell_quote(c.last_command) + "; PS1='prompt> ' sh -i";
    ASSERT_TRUE(tmux_.start(60, 20, pane_command(60, 20, ":", body)));
    ASSERT_TRUE(pane_shows("prompt>")) << c.last_command;
    const CapturedPane pane = tmux_.capture();
    std::string top, above, prompt;
    for (int column = 1; column <= 8; ++column) {
      top += pane.at(column, 1).text;
      above += pane.at(column, 19).text;
      prompt += pane.at(column, c.prompt_row).text;
    }
    EXPECT_EQ(top, " top    ") << c.last_command << ": the picture has not moved";
    EXPECT_EQ(above, " above  ") << c.last_command;
    EXPECT_EQ(prompt, "prompt> ") << c.last_command;
    int column, row;
    bool visible;
    tmux_.cursor(column, row, visible);
    EXPECT_EQ(column, 9) << c.last_command << ": the prompt did not wrap";
    EXPECT_EQ(row, c.prompt_row) << c.last_command;
  }
}

// A cursor the painter left at a small pane's edge for one beyond it is not taken
// back as where the terminal's cursor is: the next call goes on at the display's.
TEST_F(TerminalScreen, TheNextCallOnASmallPaneGoesOnAtTheDisplaysCursor) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string k = korvel_tool();
  ASSERT_TRUE(run_in_pane(60, 20, ":", k + " 'XY(70,22)'; " + k + " 'WR(x)'; " + k + " 'WR(y)'"));
  EXPECT_EQ(row_text(22).substr(69, 1), "x");
  EXPECT_EQ(row_text(23).substr(0, 1), "y");
}

// The display's cursor takes the terminal's: text a shell wrote before the call
// moved it, so the call writes at the row the shell left it on.
TEST_F(TerminalScreen, TheCallStartsAtTheTerminalsCursor) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  ASSERT_TRUE(run_in_pane(80, 25, ":",
                          screen_tool() + " show; printf 'one\\ntwo\\nthree'; " + korvel_tool() + " 'WR(!)'"));
  const DisplayState state = display();
  EXPECT_EQ(state.video_cells[(2 * 80 + 5) * 2], '!') << "written at column 6 of row 3";
  EXPECT_FALSE(state.terminal_silent);
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(1, 3).text + pane.at(5, 3).text + pane.at(6, 3).text, "te!");
}

// A locale whose character set is not UTF-8 gets the nearest ASCII: single and
// double lines, the three shades and the blocks each keep a form of their own.
TEST_F(TerminalScreen, AnAsciiTerminalTellsLinesShadesAndBlocksApart) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string k = korvel_tool();
  ASSERT_TRUE(run_in_pane(80, 25, "export LC_ALL=C",
                          k + " 'BX(1,1,5,3,0,7,1)'; " + k + " 'BX(7,1,11,3,0,7,2)'; " + k + " 'BX(13,1,17,3,0,7,3)'; " +
                              k + " 'WRC(1,5,0,7) \u2591\u2592\u2593 \u2588\u2584\u258c\u2590\u2580\u25a0'"));
  const CapturedPane pane = tmux_.capture();
  auto text = [&](int row, int from, int to) {
    std::string shown;
    for (int column = from; column <= to; ++column) shown += pane.at(column, row).text;
    return shown;
  };
  // Between the boxes the pane keeps the letters it was filled with.
  EXPECT_EQ(text(1, 1, 17), "+---+a+===+a#####");
  EXPECT_EQ(text(2, 1, 1) + text(2, 5, 7) + text(2, 11, 13) + text(2, 17, 17), "||bHHb##");
  EXPECT_EQ(text(3, 1, 17), "+---+c+===+c#####");
  EXPECT_EQ(text(5, 1, 11), " .:# @_[]\"o");
}

// tmux repeats only a character of one byte: inside it a terminal type that has
// the repeat (xterm-256color, a common setting there) gets its line, shade and
// block characters written out, and its letters still repeated.
TEST_F(TerminalScreen, InsideTmuxLinesAndShadesAreWrittenOut) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  const std::string k = korvel_tool();
  const std::string shades = "\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2588\u2588\u2588\u2588\u2588\u2588";
  ASSERT_TRUE(run_in_pane(80, 25, "export TERM=xterm-256color",
                          k + " 'BX(5,3,40,8,0,15,1)'; " + k + " 'BX(42,3,78,8,1,14,2)'; " + k + " 'WRC(1,12,0,7) " +
                              std::string(60, 'x') + "'; " + k + " 'WRC(1,13,0,7) " + shades + "'"));
  const DisplayState state = display();
  const CapturedPane pane = tmux_.capture();
  for (int row = 1; row <= kScreenRows; ++row) {
    // The cells a call left blank keep the pane's letters: only the drawn ones count.
    std::string shown, held;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::string want =
          glyph(state.video_cells[static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2)]);
      if (want == " ") continue;
      shown += pane.at(column, row).text;
      held += want;
    }
    EXPECT_EQ(shown, held) << "row " << row;
  }
}

// Without a terminal that understands positions nothing is painted: the display
// file alone holds the screen.
TEST_F(TerminalScreen, NothingIsPaintedOnADumbTerminal) {
  ASSERT_EQ(korvel_screen({"reset"}).exit_status, 0);
  ASSERT_TRUE(run_in_pane(80, 25, "export TERM=dumb", korvel_tool() + " 'WRC(1,1,4,15) painted'"));
  EXPECT_EQ(row_text(1).substr(0, 8), " painted");
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(1, 1).text, "a");
  EXPECT_EQ(pane.at(7, 1).text, "a");
}

}  // namespace
}  // namespace korvel::testing
