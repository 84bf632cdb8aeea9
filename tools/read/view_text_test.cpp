// A view's text: lines in CP437 with tabs expanded and line ends taken off.
#include "tools/read/view_text.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ViewText, LinesAsTheViewShowsThem) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one\ntwo\n", {"one", "two"}},
      {"no line end", {"no line end"}},
      {"dos\r\nlines\r\n", {"dos", "lines"}},
      {"\n\n", {"", ""}},
      {"a\tb\n\tc\n1234567\tx\n12345678\ty", {"a       b", "        c", "1234567 x", "12345678        y"}},
      {"caf\xc3\xa9 \xe2\x94\x80", {"caf\x82 \xc4"}},  // é and a box line in CP437
  };
  for (const auto& c : cases) EXPECT_EQ(view_lines(c.bytes), c.lines) << c.bytes;
}

TEST(ViewText, AFileThatCannotBeReadSaysWhy) {
  std::vector<std::string> lines;
  std::string error;
  EXPECT_FALSE(read_view_lines("/nonexistent/file", lines, error));
  EXPECT_EQ(error, "cannot read /nonexistent/file: No such file or directory");
  EXPECT_FALSE(read_view_lines("/", lines, error));
  EXPECT_EQ(error, "cannot read /: Is a directory");
}

}  // namespace
}  // namespace korvel
