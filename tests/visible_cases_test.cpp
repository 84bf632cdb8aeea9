// Sequences whose look is easy to get wrong, as a table played in the real
// korvel-session: each case names the cells it must leave, in CP437 and PC
// attributes. The same table is played in xterm (when an X server can start), so
// that every expectation is xterm's own answer too.
#include <gtest/gtest.h>

#include "support/pc_cells.h"
#include "support/required_tools.h"
#include "support/stream_players.h"
#include "support/tmux.h"
#include "support/xterm_screens.h"

namespace korvel::testing {
namespace {

// The rows of the table fill this struct by position, so the order of the fields matters, and a
// new field fits without touching the rows only at the end with a default. The expectations count
// on each stream starting with the cursor at column 1, row 1, in the default pen, on a screen of
// 80 columns by 25 rows: the bytes `\x1b[1mX` alone must leave X at 1, 1 as 0x0f.
struct VisibleCase {
  const char* what;
  std::string bytes;
  // A case is read along one row only, so `column` plus the length of `text` less 1 must stay
  // within 80. An effect that spans two rows takes two cases with the same bytes: autowrap
  // switched on at the right edge is checked once for "AB" at 79, 1 and once for the "Z" that
  // wrapped to 1, 2.
  int column, row;        // where `text` starts, 1-based
  // One byte for each cell, while `bytes` is UTF-8. The wide character of the table has no CP437
  // code and is expected as a question mark and a blank for its two cells, so inserting it before
  // "abc" gives "? abc".
  std::string text;       // CP437
  // The high digit is the background and the low digit the foreground, in the PC's colour order
  // and not SGR's: `31;44`, red on blue, is 0x14, since red is 1 in SGR but 4 here and blue is 4
  // there but 1 here. The default pen is 0x07. A background is expected without brightness, so the
  // bright green 46 is 0x0a as a foreground but 0x27 as a background.
  std::uint8_t attribute;  // of each cell of `text`; of a blank only its background counts
  // xterm's print of its screen can show the case: it gives a foreground of
  // 38;5;0-7 as 30-37, which bold brightens.
  bool xterm_prints_it = true;
};

// The bytes come from the terminfo entry of the machine that runs the test, so these cases follow
// what programs there really send. The terminal is named with -T, which makes the result
// independent of TERM. The capability goes into the command unquoted and must be a plain word.
std::string tput(const char* capability) {
  return run_capturing(std::string("tput -T xterm-256color ") + capability);
}

// The table is built by a call because some rows run tput while it is being filled; a caller keeps
// the result rather than calling again.
std::vector<VisibleCase> visible_cases() {
  // Red on blue with the cursor at 5, 5, so that a restore with nothing saved has both a place and
  // a pen to reset. If the restore did nothing, the X would stand at 5, 5 as 0x14; the cases want
  // it at 1, 1 as 0x07.
  const std::string coloured_away = "\x1b[31;44m\x1b[5;5H";
  // A literal is split after `\x1b` where the next character is a hex digit, because a hex escape
  // takes in every such digit that follows: ESC 7, ESC 8, ESC D and ESC c need the split, ESC M
  // and ESC [ do not. In the case of a wrap pending saved and restored, g and k fill columns 79
  // and 80 of row 9 and leave a wrap waiting. ESC 7 saves it, ESC M moves up to row 8, and ESC 8
  // returns to row 9 with the wrap still waiting, so the colon lands at 1, 10.
  return {
      {"38 with a kind that names no colour", "\x1b[44;31m\x1b[38;7mX", 1, 1, "X", 0x14},
      {"48 with a kind that names no colour", "\x1b[44;31m\x1b[48;100mX", 1, 1, "X", 0x14},
      {"1048 saves and restores the pen", "\x1b[31m\x1b[?1048h\x1b[32m\x1b[?1048lX", 1, 1, "X", 0x04},
      {"tput rmcup without smcup", coloured_away + tput("rmcup") + "X", 1, 1, "X", 0x07},
      {"leaving an alternate screen never entered", coloured_away + "\x1b[?1049lX", 1, 1, "X", 0x07},
      {"DECRC without a save", coloured_away + "\x1b" "8X", 1, 1, "X", 0x07},
      {"SCORC without a save", coloured_away + "\x1b[uX", 1, 1, "X", 0x07},
      {"SCOSC and SCORC", "\x1b[3;3H\x1b[31m\x1b[s\x1b[0m\x1b[Hz\x1b[uX", 3, 3, "X", 0x04},
      {"erased under reverse video", "\x1b[7;31;44m\x1b[2K\x1b[0m\x1b[1;80Hx", 1, 1, "  ", 0x14},
      {"scrolled in under reverse video", "\x1b[7;31;44m\x1b[25;1H\n\x1b[0m\x1b[25;80Hx", 1, 25, "  ", 0x14},
      {"inserted under reverse video", "abc\x1b[7;31;44m\x1b[1;1H\x1b[2@", 1, 1, "  ", 0x10},
      {"24-bit pure green", "\x1b[38;2;0;255;0mX", 1, 1, "X", 0x0a},
      {"256-colour 46", "\x1b[38;5;46mX", 1, 1, "X", 0x0a},
      {"background 46", "\x1b[48;5;46mX", 1, 1, "X", 0x27},
      {"256-colour grey 240", "\x1b[38;5;240mX", 1, 1, "X", 0x08},
      {"IL leaves the cursor at the left margin", "abc\x1b[LX", 1, 1, "X", 0x07},
      {"ICH outside the scrolling region", "abc\x1b[10;20r\x1b[1;1H\x1b[2@", 1, 1, "  abc", 0x07},
      {"EL ends a wrap pending at the right edge", std::string(80, '-') + "\x1b[Ks", 79, 1, "-s", 0x07},
      {"a character over a wide one's right half", "\x1b[31;44m\xe4\xb8\xad\x1b[0m\bd", 1, 1, " d", 0x07},
      {"a wide character inserted", "abc\x1b[1G\x1b[4h\xe4\xb8\xad\x1b[4l", 1, 1, "? abc", 0x07},
      {"a wide character inserted before a wide one", "a\xe4\xb8\xad\x1b[2G\x1b[4h\xe4\xb8\xad\x1b[4l", 1, 1,
       "a? ? ", 0x07},
      {"a reset leaves the alternate screen", "abc\x1b[?1049h\x1b" "c\x1b[?1049lX", 1, 1, "X  ", 0x07},
      {"a second switch to the alternate screen clears it", "\x1b[?1049hab\x1b[?1049hc", 1, 1, "  c", 0x07},
      {"leaving the alternate screen twice restores the primary screen's save",
       "\x1b[3;3H\x1b" "7\x1b[?1049h\n\x1b" "7\x1b[?1049l\x1b[?1049lT", 3, 3, "T", 0x07},
      {"a save on the alternate screen is its own", "ab\x1b[?1049h\x1b[5;5H\x1b" "7\x1b[?1049lX", 1, 1, "abX", 0x07},
      {"the line-drawing set saved with the cursor", "\x1b(0\x1b" "7\x1b(Bqqq\x1b" "8qqq\x1b(B", 1, 1,
       "\xc4\xc4\xc4", 0x07},
      {"the set in use after a restore", "\x1b(0\x1b" "7\x1b(Bqqq\x1b" "8\x1b[4Gqqq\x1b(B", 1, 1,
       "qqq\xc4\xc4\xc4", 0x07},
      {"the DEC set's less-equal and greater-equal", "\x1b(0y z\x1b(B", 1, 1, "\xf3 \xf2", 0x07},
      {"a black diamond as CP437's diamond", "\xe2\x97\x86", 1, 1, "\x04", 0x07},
      {"a man page's hyphen", "hy\xe2\x80\x90phen", 1, 1, "hy-phen", 0x07},
      {"CUU stops at the top margin", "\x1b[5;10r\x1b[10;3H\x1b[20Ax", 3, 5, "x", 0x07},
      {"CUU from below the region", "\x1b[5;10r\x1b[12;3H\x1b[20Ax", 3, 5, "x", 0x07},
      {"CUU from above the region", "\x1b[5;10r\x1b[3;3H\x1b[20Ax", 3, 1, "x", 0x07},
      {"CUD stops at the bottom margin", "\x1b[5;10r\x1b[6;3H\x1b[20Bx", 3, 10, "x", 0x07},
      {"CUD from above the region", "\x1b[5;10r\x1b[2;3H\x1b[20Bx", 3, 10, "x", 0x07},
      {"CUD from below the region", "\x1b[5;10r\x1b[12;3H\x1b[20Bx", 3, 25, "x", 0x07},
      {"CNL stops at the bottom margin", "\x1b[5;10r\x1b[6;3H\x1b[20Ex", 1, 10, "x", 0x07},
      {"CPL stops at the top margin", "\x1b[5;10r\x1b[10;3H\x1b[20Fx", 1, 5, "x", 0x07},
      {"autowrap switched off with a wrap pending", "\x1b[1;1Htop\x1b[25;79HAB\x1b[?7lZ", 79, 25, "AZ", 0x07},
      {"autowrap switched off with a wrap pending scrolls nothing", "\x1b[1;1Htop\x1b[25;79HAB\x1b[?7lZ", 1, 1,
       "top", 0x07},
      {"autowrap switched on at the right edge", "\x1b[1;79H\x1b[?7lAB\x1b[?7hZ", 79, 1, "AB", 0x07},
      {"autowrap switched on at the right edge wraps", "\x1b[1;79H\x1b[?7lAB\x1b[?7hZ", 1, 2, "Z", 0x07},
      {"a restore without a save in origin mode", "\x1b[2J\x1b[H\x1b[?6h\x1b[5r\x1b" "8qqu", 1, 1, "qqu", 0x07},
      {"a restore without a save in origin mode leaves the region", "\x1b[2J\x1b[H\x1b[?6h\x1b[5r\x1b" "8qqu", 1, 5,
       "   ", 0x07},
      {"text after an erase at a wide character in the last columns", "\x1b[79G\xe4\xb8\xad\x1b[K1", 79, 1, " 1",
       0x07},
      {"text after an ECH at a wide character in the last columns", "\x1b[79G\xe4\xb8\xad\x1b[X1", 79, 1, " 1", 0x07},
      {"a tab after a wide character in the last columns keeps its wrap", "\x1b[79G\xe4\xb8\xad\t,", 1, 2, ",", 0x07},
      {"a wide character in the last columns saved with the cursor on the last one",
       "\x1b[79G\xe4\xb8\xad\x1b[?1049h\x1b[?7l\x1b[?1049lt", 79, 1, " t", 0x07},
      {"a wide character in the last columns saved with its wrap", "\x1b[79G\xe4\xb8\xad\x1b" "7\x1b[H\x1b" "8t", 1, 2,
       "t", 0x07},
      {"a CHT after a wide character in the last columns keeps its wrap", "\x1b[79G\xe4\xb8\xad\x1b[I,", 79, 1, "? ",
       0x07},
      {"the DEC set's underscore", "\x1b(0q_q\x1b(B", 1, 1, "\xc4 \xc4", 0x07},
      {"bold over SGR 34", "\x1b[1;34mX", 1, 1, "X", 0x09},
      {"bold over 256-colour 4", "\x1b[1;38;5;4mX", 1, 1, "X", 0x01, false},
      {"bold over 256-colour 4 with colons", "\x1b[1;38:5:4mX", 1, 1, "X", 0x01, false},
      {"bold over 256-colour 19", "\x1b[1;38;5;19mX", 1, 1, "X", 0x01},
      {"bold over 24-bit blue", "\x1b[1;38;2;0;0;170mX", 1, 1, "X", 0x01},
      {"bold over the default colour", "\x1b[1mX", 1, 1, "X", 0x0f},
      {"bold over SGR 34 after 256-colour 4", "\x1b[1;38;5;4mX\x1b[34mY", 2, 1, "Y", 0x09},
      {"an erase from a wide character's second half", "a\xe4\xb8\xad\x1b[3G\x1b[X", 1, 1, "a  ", 0x07},
      {"an erase of the line from a second half", "a\xe4\xb8\xad\x1b[3G\x1b[K", 1, 1, "a  ", 0x07},
      {"a delete from a second half", "a\xe4\xb8\xad" "b\x1b[3G\x1b[P", 1, 1, "a b ", 0x07},
      {"an insert at a second half", "a\xe4\xb8\xad" "b\x1b[3G\x1b[@", 1, 1, "a   b", 0x07},
      {"an erase over two wide characters' halves", "\xe4\xb8\xad\xe4\xb8\xad\x1b[2G\x1b[2X", 1, 1, "    ", 0x07},
      {"an erase to the cursor on a first half", "ab\xe4\xb8\xad" "c\x1b[3G\x1b[1K", 1, 1, "    c", 0x07},
      {"a wide character's halves erased in the background", "\x1b[44ma\xe4\xb8\xad\x1b[41m\x1b[3G\x1b[X", 2, 1,
       "  ", 0x40},
      {"a wide character's halves erased to the cursor in the background",
       "\x1b[44m\xe4\xb8\xad\x1b[41m\x1b[1G\x1b[1K", 1, 1, "  ", 0x40},
      {"a wrap pending saved and restored", "\x1b[9;79Hgk\x1b" "7\x1bM\x1b" "8:", 79, 9, "gk", 0x07},
      {"a wrap pending saved and restored wraps", "\x1b[9;79Hgk\x1b" "7\x1bM\x1b" "8:", 1, 10, ":", 0x07},
      {"a wrap pending saved by SCOSC", "\x1b[9;79Hgk\x1b[s\x1b[H\x1b[u:", 1, 10, ":", 0x07},
      {"a wrap pending saved by tput sc", "\x1b[9;79Hgk" + tput("sc") + "\x1b[H" + tput("rc") + ":", 1, 10, ":", 0x07},
      {"a wrap pending saved by 1048", "\x1b[9;79Hgk\x1b[?1048h\x1b[H\x1b[?1048l:", 1, 10, ":", 0x07},
      {"a wrap pending saved with the alternate screen", "\x1b[9;79Hgk\x1b[?1049h\x1b[H\x1b[?1049l:", 1, 10, ":",
       0x07},
      {"the alternate screen starts with no wrap pending", "\x1b[9;79Hgk\x1b[?1049h:", 80, 9, ":", 0x07},
      {"a wrap pending saved without autowrap", "\x1b[9;79Hg\x1b[?7lk\x1b" "7\x1b[?7h\x1b[H\x1b" "8:", 1, 10, ":",
       0x07},
      {"a wrap pending restored without autowrap", "\x1b[9;79Hgk\x1b" "7\x1b[?7l\x1b[H\x1b" "8:", 79, 9, "g:",
       0x07},
      {"a wrap pending restored at the bottom", "\x1b[25;79Hgk\x1b" "7\x1b[H\x1b" "8:", 79, 24, "gk", 0x07},
      {"a wrap pending restored at the bottom scrolls", "\x1b[25;79Hgk\x1b" "7\x1b[H\x1b" "8:", 1, 25, ": ", 0x07},
      {"a move to where a wrap waits ends it", "\x1b[9;80Hk\x1b[9;80H\x1b" "7\x1b[H\x1b" "8:", 80, 9, ":", 0x07},
      {"DECSTR ends insert mode", "\x1b[4h\x1b[!pab\x1b[1GX", 1, 1, "Xb", 0x07},
      {"DECSTR switches autowrap on", "\x1b[?7l\x1b[!p\x1b[9;79Habc", 1, 10, "c", 0x07},
      {"DECSTR switches autowrap on under a wrap pending", "\x1b[9;79Hg\x1b[?7lk\x1b[!p:", 1, 10, ":", 0x07},
      {"DECSTR resets the scrolling margins", "\x1b[5;10r\x1b[10;1H\x1b[!p\x1b" "D\x1b" "D\x1b" "DX", 1, 13, "X", 0x07},
      {"tput's terminal initialisation resets the scrolling margins",
       "\x1b[5;10r\x1b[10;1H" + tput("is2") + "\x1b" "D\x1b" "D\x1b" "DX", 1, 13, "X", 0x07},
      {"DECSTR leaves the cursor where it stands", "\x1b[5;10r\x1b[7;3H\x1b[!pX", 3, 7, "X", 0x07},
      {"DECSTR resets the character sets", "\x1b(0\x1b[!pq", 1, 1, "q", 0x07},
      {"DECSTR resets the shifts", "\x1b)0\x0e\x1b[!pq", 1, 1, "q", 0x07},
      {"DECSTR forgets the saved cursor", "\x1b[5;5H\x1b" "7\x1b[!p\x1b" "8X", 1, 1, "X", 0x07},
      {"CHA in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[5Gx", 5, 3, "x",
       0x07},
      {"HPA in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[5`x", 5, 3, "x",
       0x07},
      {"HPR in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[2ax", 12, 3, "x",
       0x07},
      {"CUF in origin mode from above the region", "\x1b[?6h\x1b[1;10H\x1b" "7\x1b[3;23r\x1b" "8\x1b[2Cx", 12, 1, "x",
       0x07},
      {"HPR in origin mode stops at the right margin", "\x1b[?69h\x1b[10;40s\x1b[3;23r\x1b[?6h\x1b[5;10H\x1b[50ax",
       40, 7, "x", 0x07},
      {"a wrap left by autowrap switched on kept over a tab", "\x1b[21;78H--\x1b[?7l1\x1b[?7h\t1", 1, 22, "1", 0x07},
      {"a wrap left by autowrap switched on kept over CHT", "\x1b[21;78H--\x1b[?7l1\x1b[?7h\x1b[I1", 1, 22, "1",
       0x07},
      {"a wrap left by autowrap switched on kept over a scroll", "\x1b[21;78H--\x1b[?7l1\x1b[?7h\x1b[S1", 1, 22, "1",
       0x07},
      {"a wrap restored kept over a tab", "\x1b[9;79Hgk\x1b" "7\x1b[H\x1b" "8\t:", 1, 10, ":", 0x07},
      {"a back tab keeps a wrap pending", "\x1b[21;78H--1\x1b[Z2", 1, 22, "2", 0x07},
      {"a back tab keeps a wrap pending for autowrap", "\x1b[21;78H--1\x1b[Z\x1b[?7l2", 73, 21, "2", 0x07},
      {"an erase after a back tab ends its wrap", "\x1b[21;78H--1\x1b[Z\x1b[K2", 73, 21, "2   ", 0x07},
      {"a vertical tab at the bottom ends a wrap pending", "\x1b[25;79Hgk\x0b:", 79, 25, " :", 0x07},
      {"a vertical tab at the bottom scrolls once", "\x1b[25;79Hgk\x0b:", 79, 24, "gk", 0x07},
      {"IND at the bottom margin ends a wrap pending", "\x1b[5;10r\x1b[10;79Hgk\x1b" "D:", 79, 10, " :", 0x07},
      {"RI at the top ends a wrap pending", "\x1b[1;79Hgk\x1bM:", 79, 1, " :", 0x07},
      {"a restore ends a wrap not saved", "\x1b[9;80H\x1b" "7k\x1b" "8:", 80, 9, ":", 0x07},
  };
}

// The cells of `screen` (a display or xterm's printed screen) against the case;
// `attribute_known` says for each cell whether its attribute can be read.
template <typename CellAt>
void expect_case(const VisibleCase& c, const char* terminal, CellAt cell_at) {
  // An empty `text` would pass without checking anything, so each case needs at least one cell.
  for (std::size_t i = 0; i < c.text.size(); ++i) {
    const int column = c.column + static_cast<int>(i);
    // The caller's function hides where the screen comes from; it must give code, attribute and
    // whether the attribute is known, in that order.
    const auto [code, attribute, known] = cell_at(column, c.row);
    // A blank shows no foreground, so only the three background bits are compared: an expected
    // 0x10 and a found 0x14 both give 0x10 and match. Under any other character the same two
    // values differ and fail.
    const std::uint8_t shown = c.text[i] == ' ' ? 0x70 : 0xff;
    // `char` may be signed, and then the line-drawing byte 0xc4 would be -60 and could not equal
    // the code 196 without the cast. A mismatch does not end the loop, so one run reports all the
    // wrong cells of a case.
    EXPECT_EQ(code, static_cast<std::uint8_t>(c.text[i])) << terminal << ", " << c.what << ", column " << column;
    if (known) {
      EXPECT_EQ(attribute & shown, c.attribute & shown) << terminal << ", " << c.what << ", column " << column;
    }
  }
}

// Both terminals get the same list of streams, and screen k of each answer is compared with case
// k, so `cases` and `streams` must keep the same order and length. The session comes first, so its
// cells are checked even where xterm cannot run.
TEST(VisibleCases, TheSessionShowsThemAsXtermDoes) {
  KORVEL_SKIP_WITHOUT("tmux");
  const std::vector<VisibleCase> cases = visible_cases();
  std::vector<std::string> streams;
  for (const VisibleCase& c : cases) streams.push_back(c.bytes);
  const auto session = play_in_session(streams);
  // The result is dereferenced for every case below, so the test has to end here when there is
  // none.
  ASSERT_TRUE(session) << "the session did not play the cases";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const DisplayCells& cells = (*session)[k];
    expect_case(cases[k], "the session", [&cells](int column, int row) {
      // The display holds two bytes for each cell, code then attribute, row after row. Column 80
      // of row 9 is at (8 * 80 + 79) * 2 = 1438, with its attribute at 1439; column 1 of row 1 is
      // at 0.
      const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
      return std::make_tuple(cells[at], cells[at + 1], true);
    });
  }
  // The session's cells are checked; xterm's answer is checked too where it runs.
  KORVEL_SKIP_WITHOUT("xterm", "Xvfb");
  XtermScreens xterm;
  // The skip returns from the test, but mismatches already found in the session's cells still make
  // it fail.
  if (!xterm.available()) GTEST_SKIP() << "no X server for xterm (Xvfb) could start";
  const auto reference = xterm.play(streams);
  ASSERT_TRUE(reference) << "xterm did not print its screens";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    // xterm prints the foreground of `1;38;5;4` as 34 beside bold, which would read as the bright
    // 0x09 instead of the expected 0x01. Such cases are checked in the session alone. Colour 19
    // lies outside 0-7 and is compared in both.
    if (!cases[k].xterm_prints_it) continue;
    const CapturedPane& screen = (*reference)[k];
    expect_case(cases[k], "xterm", [&screen](int column, int row) {
      const CapturedCell& cell = screen.at(column, row);
      // Converting to a CP437 code and a PC attribute lets the same table and comparison serve for
      // both terminals.
      const PcCell pc = pc_cell(cell);
      // Where xterm's print has no drawn cell, the attribute is left out of the comparison, but
      // the code must still match.
      return std::make_tuple(pc.code, pc.attribute, cell.drawn);
    });
  }
}

}  // namespace
}  // namespace korvel::testing
