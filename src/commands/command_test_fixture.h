// A fresh display, the real console on it and a run, for the tests of the command
// executors: a test puts a command line in and reads the cells that come out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/pc_console.h"
#include "console/run_state.h"
#include "display/display.h"

namespace korvel {

// `count` characters of a row from column `from`, as text.
inline std::string row_text(const Display& display, int row, int from, int count) {
  std::string text;
  for (int column = from; column < from + count; ++column) text.push_back(static_cast<char>(display.char_at(column, row)));
  return text;
}

class CommandTest : public ::testing::Test {
 protected:
  Display display;
  PcConsole console{display, nullptr, nullptr};
  RunState run{console};

  void run_line(void (*executor)(RunState&), const std::string& line) {
    run.command_line = TextString(line);
    executor(run);
  }
  std::pair<int, int> cursor() const { return {display.state().cursor_column, display.state().cursor_row}; }
  // Columns first to last of a row as text.
  std::string text_at(int first, int last, int row) const { return row_text(display, row, first, last - first + 1); }
  // The message `text` from `x`, `y` in light grey on black, with the cursor after it.
  void expect_message(const std::string& text, int x, int y, const std::string& context) const {
    EXPECT_EQ(text_at(x, x + static_cast<int>(text.size()) - 1, y), text) << context;
    EXPECT_EQ(display.attribute_at(x, y), 0x07) << context;
    EXPECT_EQ(console.text_attribute(), 0x07) << context;
    EXPECT_EQ(cursor(), std::make_pair(x + static_cast<int>(text.size()), y)) << context;
  }
};

}  // namespace korvel
