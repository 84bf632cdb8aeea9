// The help screens the keyword table reaches: one for every command but DONE, and
// every text of them on its own row.
#include "commands/keyword_table.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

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
  // The script route's topic, which is no command.
  EXPECT_EQ(find_command_screen("I"), &kScriptScreen);
  EXPECT_EQ(find_keyword("I"), nullptr);
  // The topic arrives upper-cased; the comparison itself is exact.
  EXPECT_EQ(find_command_screen("bx"), nullptr);
  EXPECT_EQ(find_command_screen("BX "), nullptr);
  EXPECT_EQ(find_command_screen(""), nullptr);
}

// A text that ran past column 80 would wrap onto the next row and spoil it; only the
// Examples header does that, on purpose, and it is not part of the tables.
TEST(HelpScreenTable, EveryTextStaysOnItsRow) {
  std::vector<std::string_view> topics = {"I"};
  for (const KeywordEntry& entry : keyword_table()) topics.push_back(entry.keyword);
  for (const std::string_view topic : topics) {
    const CommandScreen* screen = find_command_screen(topic);
    if (screen == nullptr) continue;
    EXPECT_LT(screen->title.size(), 80u) << topic;
    EXPECT_LT(screen->format.size(), 80u) << topic;
    EXPECT_TRUE(screen->format.starts_with("COMMAND FORMAT = ")) << topic;
    for (auto lines : {screen->body, screen->notes, screen->examples}) {
      for (const HelpLine& line : lines) {
        if (line.drawing != HelpDrawing::text) continue;
        const std::size_t width = line.centred_in != 0 ? line.centred_in : line.text.size();
        EXPECT_LE(line.column + width - 1, 80u) << topic << ": " << line.text;
        EXPECT_GE(line.row, 4) << topic << ": " << line.text;
        EXPECT_LE(line.row, 24) << topic << ": " << line.text;
      }
    }
  }
}

}  // namespace
}  // namespace korvel
