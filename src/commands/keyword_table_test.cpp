#include "help/help_screen_table.h"

#include <gtest/gtest.h>

#include "commands/keyword_table.h"

namespace korvel {
namespace {

TEST(HelpScreenTable, EveryCommandButDoneHasAScreen) {
  for (const KeywordEntry& entry : keyword_table()) {
    if (entry.keyword == "DONE") {
      EXPECT_EQ(find_command_screen(entry.keyword), nullptr);
    } else {
      EXPECT_NE(find_command_screen(entry.keyword), nullptr) << entry.keyword;
    }
  }
  EXPECT_EQ(find_command_screen("RC1"), find_command_screen("RC3"));
  EXPECT_EQ(find_command_screen("SC1"), find_command_screen("SC2"));
  EXPECT_NE(find_command_screen("RC1"), find_command_screen("SC1"));
  // The topic arrives upper-cased; the comparison itself is exact.
  EXPECT_EQ(find_command_screen("bx"), nullptr);
  EXPECT_EQ(find_command_screen("BX "), nullptr);
  EXPECT_EQ(find_command_screen(""), nullptr);
}

// A text that ran past column 80 would wrap onto the next row and spoil it; only the
// Examples header does that, on purpose, and it is not part of the tables.
TEST(HelpScreenTable, EveryTextStaysOnItsRow) {
  for (const KeywordEntry& entry : keyword_table()) {
    const CommandScreen* screen = find_command_screen(entry.keyword);
    if (screen == nullptr) continue;
    EXPECT_LT(screen->title.size(), 80u) << entry.keyword;
    EXPECT_LT(screen->format.size(), 80u) << entry.keyword;
    EXPECT_TRUE(screen->format.starts_with("COMMAND FORMAT = ")) << entry.keyword;
    for (auto lines : {screen->body, screen->notes, screen->examples}) {
      for (const HelpLine& line : lines) {
        if (line.drawing != HelpDrawing::text) continue;
        const std::size_t width = line.centred_in != 0 ? line.centred_in : line.text.size();
        EXPECT_LE(line.column + width - 1, 80u) << entry.keyword << ": " << line.text;
        EXPECT_GE(line.row, 4) << entry.keyword << ": " << line.text;
        EXPECT_LE(line.row, 24) << entry.keyword << ": " << line.text;
      }
    }
  }
}

}  // namespace
}  // namespace korvel
