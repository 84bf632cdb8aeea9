// A gauge's bar: what its input lines set and the cells that show it.
#include "tools/read/gauge_bar.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Feeds lines to gauge bars and checks the percentage, the label and the cells that result. The
// table here pairs each line with whether it is taken, covering capped numbers, fractions, blanks,
// conversion to CP437 and refused lines. Each row gets a new bar, so a refused line must leave the
// starting 0%; a last bar takes two lines in turn to show that the second replaces the first one's
// text.
TEST(GaugeBar, LinesThatSetThePercentageAndTheText) {
  const struct {
    const char* line;
    bool taken;
    int percent;
    const char* label;
  } cases[] = {
      {"50", true, 50, "50%"},
      {"50 Copying /home", true, 50, "Copying /home"},
      {"  7\t  a file  ", true, 7, "a file"},
      {"100", true, 100, "100%"},
      {"250", true, 100, "100%"},
      {"99999999999999999999", true, 100, "100%"},
      {"33.9", true, 33, "33%"},
      {"40%", true, 40, "40%"},
      {"0", true, 0, "0%"},
      {"12 caf\xc3\xa9", true, 12, "caf\x82"},
      {"", false, 0, "0%"},
      {"Copying /home", false, 0, "0%"},
      {"-5", false, 0, "0%"},
      {"5x", false, 0, "0%"},
      {"XXX", false, 0, "0%"},
  };
  for (const auto& c : cases) {
    GaugeBar bar(20, 1, 14);
    EXPECT_EQ(bar.take_line(c.line), c.taken) << c.line;
    EXPECT_EQ(bar.percent(), c.percent) << c.line;
    EXPECT_EQ(bar.label(), c.label) << c.line;
  }
  GaugeBar bar(20, 1, 14);
  bar.take_line("60 one");
  bar.take_line("70");
  EXPECT_EQ(bar.label(), "70%") << "a line without text shows the percentage again";
}

TEST(GaugeBar, FilledCellsRoundDownAndTheLabelIsCentred) {
  const struct {
    int width, percent;
    int filled;
  } cases[] = {{10, 10, 1}, {10, 50, 5}, {10, 100, 10}, {7, 50, 3}, {3, 99, 2}, {1, 0, 0}};
  // Widths that do not divide evenly show the rounding: 7 x 50 / 100 gives 3, and 3 x 99 / 100
  // gives 2.
  for (const auto& c : cases) {
    GaugeBar bar(c.width, 1, 14);
    bar.take_line(std::to_string(c.percent));
    EXPECT_EQ(bar.filled(), c.filled) << c.width << " " << c.percent;
  }
  GaugeBar bar(10, 1, 14);
  bar.take_line("50");
  const std::vector<GaugeBar::Run> runs = bar.runs();
  // "50%" at cells 3 to 5: over the fill (0-4) in reverse, then plain.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].cells, "\xdb\xdb\xdb");
  EXPECT_EQ(runs[0].background, 1);
  EXPECT_EQ(runs[0].foreground, 14);
  EXPECT_EQ(runs[1].cells, "50");
  // 14 & 7 is 6, since only the low three bits of the foreground go into the background.
  EXPECT_EQ(runs[1].background, 6) << "the foreground as a background";
  EXPECT_EQ(runs[1].foreground, 1);
  // The "%" at cell 5 lies past the fill, so it shares its colours and its run with the four
  // blanks after it.
  EXPECT_EQ(runs[2].cells, "%    ");
  EXPECT_EQ(runs[2].background, 1);
  EXPECT_EQ(runs[2].foreground, 14);
  GaugeBar narrow(4, 0, 7);
  narrow.take_line("100 a long text");
  std::string cells;
  // Joined so that the check is on the cells alone, however they are split into runs.
  for (const GaugeBar::Run& run : narrow.runs()) cells += run.cells;
  EXPECT_EQ(cells, "a lo") << "cut to the bar";
}

}  // namespace
}  // namespace korvel
