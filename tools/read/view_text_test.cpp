// A view's text: lines in CP437 with tabs expanded and line ends taken off, made
// alike from bytes in memory and from a file read a piece at a time.
#include "tools/read/view_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

std::vector<std::string> lines_of(const ViewText& text) {
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < text.size(); ++n) lines.emplace_back(text[n]);
  return lines;
}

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
      // A line that is not UTF-8 (Latin-1 here) stands byte for byte; the next
      // line is read as UTF-8 again.
      {"caf\xe9\tau lait\nd\xc3\xa9j\xc3\xa0", {"caf\xe9    au lait", "d\x82j\x85"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_of(view_lines(c.bytes)), c.lines) << c.bytes;
}

// A file is read in pieces of 64 KiB: lines, CR LF pairs and UTF-8 characters
// that a piece's end cuts through are made whole all the same, a line far longer
// than a piece among them.
TEST(ViewText, AFileReadInPiecesMakesTheSameLines) {
  const std::string directory = testing::make_temporary_directory("view-text");
  std::string bytes = std::string(65534, 'a') + "\n\xc3\xa9\tx\n";  // the é across the first piece's end
  const std::size_t third_line = bytes.size();
  bytes += std::string(131071 - third_line, 'c') + "\r\n";  // CR LF across the second's
  bytes += std::string(200000, 'b') + "\xe2\x94\x80\nlast";
  const std::string path = directory + "/text";
  std::ofstream(path, std::ios::binary) << bytes;
  ViewText text;
  std::string error;
  ASSERT_TRUE(read_view_text(path, text, error)) << error;
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines, lines_of(view_lines(bytes)));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "\x82       x");
  EXPECT_EQ(lines[2], std::string(131071 - third_line, 'c'));
  EXPECT_EQ(lines[3], std::string(200000, 'b') + "\xc4");
  EXPECT_EQ(lines[4], "last");
  std::filesystem::remove_all(directory);
}

TEST(ViewText, AFileThatCannotBeReadSaysWhy) {
  ViewText text;
  std::string error;
  EXPECT_FALSE(read_view_text("/nonexistent/file", text, error));
  EXPECT_EQ(error, "cannot read /nonexistent/file: No such file or directory");
  EXPECT_FALSE(read_view_text("/", text, error));
  EXPECT_EQ(error, "cannot read /: Is a directory");
}

}  // namespace
}  // namespace korvel
