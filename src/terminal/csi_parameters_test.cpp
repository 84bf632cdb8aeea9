// The parameters of the sequences a terminal sends, read into numbers: empty and
// overlong numbers, sub-parameters, private leaders, and the cursor report with
// what may stand in it and after it.
#include "terminal/csi_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

// Each row goes through the constructor once, and every accessor is then compared with it.
// Malformed rows list the numbers read before the stray byte, since those stay readable.
TEST(CsiParameters, NumbersAsTheTerminalWritesThem) {
  const struct {
    const char* what;
    std::string bytes;
    char leader;
    std::vector<int> numbers;
    // Tells a written zero from an empty number: "007;0" and "1;" both end in a 0, but only the
    // first has it given.
    std::vector<bool> given;
    bool well_formed;
    bool sub_parameters;
  } cases[] = {
      {"no parameters", "", 0, {}, {}, true, false},
      {"one number", "15", 0, {15}, {true}, true, false},
      {"a key and its modifier", "1;5", 0, {1, 5}, {true, true}, true, false},
      {"leading zeros", "007;0", 0, {7, 0}, {true, true}, true, false},
      {"an empty first number", ";5", 0, {0, 5}, {false, true}, true, false},
      {"an empty last number", "1;", 0, {1, 0}, {true, false}, true, false},
      {"only separators", ";;", 0, {0, 0, 0}, {false, false, false}, true, false},
      {"the largest number", "99999", 0, {99999}, {true}, true, false},
      {"an overlong number", "123456789012;2", 0, {CsiParameters::kLargestNumber, 2}, {true, true}, true, false},
      {"sub-parameters", "38:2:255;1", 0, {38, 1}, {true, true}, true, true},
      {"a sub-parameter alone", ":3", 0, {0}, {false}, true, true},
      {"a mouse report's leader", "<0;10;5", '<', {0, 10, 5}, {true, true, true}, true, false},
      {"a leader alone", "?", '?', {}, {}, true, false},
      {"every leader", "=1", '=', {1}, {true}, true, false},
      {"a leader and an empty number", ">;1", '>', {0, 1}, {false, true}, true, false},
      // What follows a stray private byte is not read.
      {"a private byte after the start", "1<2;3", 0, {1}, {true}, false, false},
      {"two leaders", "<<1", '<', {0}, {false}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CsiParameters p(c.bytes);
    EXPECT_EQ(p.leader(), c.leader);
    // An assertion that ends the test, because the loop below indexes the expected vectors up to
    // the parsed count and a larger count would read past their end.
    ASSERT_EQ(p.count(), static_cast<int>(c.numbers.size()));
    for (int i = 0; i < p.count(); ++i) {
      EXPECT_EQ(p.number(i), c.numbers[static_cast<std::size_t>(i)]) << "number " << i;
      EXPECT_EQ(p.given(i), c.given[static_cast<std::size_t>(i)]) << "number " << i;
    }
    // The count itself is the first index out of range; for the rows without numbers that is index
    // 0.
    EXPECT_EQ(p.number(p.count()), 0) << "past the last number";
    EXPECT_FALSE(p.given(p.count()));
    EXPECT_EQ(p.well_formed(), c.well_formed);
    EXPECT_EQ(p.sub_parameters(), c.sub_parameters);
    // Derived from the two flags rather than listed, so a row cannot contradict itself.
    EXPECT_EQ(p.numbers_only(), c.well_formed && !c.sub_parameters);
  }
}

// Builds "1;2;...;16", where the number at index i is i + 1, so index 15 must hold 16. That value
// shows whether the last slot was left alone when more follows.
TEST(CsiParameters, AtMostSixteenNumbers) {
  std::string sixteen = "1";
  for (int n = 2; n <= CsiParameters::kMostNumbers; ++n) {
    sixteen += ';';
    sixteen += std::to_string(n);
  }
  const CsiParameters full(sixteen);
  EXPECT_TRUE(full.well_formed());
  EXPECT_EQ(full.count(), CsiParameters::kMostNumbers);
  EXPECT_EQ(full.number(15), 16);
  // Reading stops at the ";" before 17. Were that separator merely skipped, the digits of 17 would
  // be added to the last number and make it 1617.
  const CsiParameters more(sixteen + ";17;18");
  EXPECT_FALSE(more.well_formed());
  EXPECT_EQ(more.count(), CsiParameters::kMostNumbers);
  EXPECT_EQ(more.number(15), 16) << "what comes after the last is not read";
}

// Rows that are no report expect zeros throughout, which match the values set before each call, so
// they also check that a refusal leaves the outputs untouched.
TEST(CsiParameters, TheCursorReport) {
  const struct {
    const char* what;
    std::string bytes;
    bool report;
    // Counted from the escape byte through the "R": "ESC [ 3 ; 1 4 R" is 7 bytes, and stays 7 when
    // a typed "x" follows, so a caller can tell where the next input starts.
    std::size_t length;
    // Values after clamping: a row of 1234567 is still a report and reads as 99999, while its
    // length of 13 counts all the digits written.
    int row, column;
  } cases[] = {
      {"a report", "\x1b[3;14R", true, 7, 3, 14},
      {"a report and a key after it", "\x1b[3;14Rx", true, 7, 3, 14},
      {"the largest screen", "\x1b[9999;9999R", true, 12, 9999, 9999},
      {"an overlong row", "\x1b[1234567;80R", true, 13, CsiParameters::kLargestNumber, 80},
      {"leading zeros", "\x1b[03;007R", true, 9, 3, 7},
      {"cut off before its R", "\x1b[3;14", false, 0, 0, 0},
      {"cut off after the introducer", "\x1b[", false, 0, 0, 0},
      {"one number", "\x1b[3R", false, 0, 0, 0},
      {"an empty row", "\x1b[;14R", false, 0, 0, 0},
      {"an empty column", "\x1b[3;R", false, 0, 0, 0},
      {"three numbers", "\x1b[1;2;3R", false, 0, 0, 0},
      {"a private leader", "\x1b[?3;14R", false, 0, 0, 0},
      {"sub-parameters", "\x1b[3:1;14R", false, 0, 0, 0},
      {"an intermediate byte", "\x1b[3;14 R", false, 0, 0, 0},
      {"another final byte (Shift+F1)", "\x1b[1;2P", false, 0, 0, 0},
      {"not at the start", "x\x1b[3;14R", false, 0, 0, 0},
      {"SS3", "\x1bO3;14R", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each row, so that a result left from the row before cannot pass for this one's.
    std::size_t length = 0;
    int row = 0, column = 0;
    EXPECT_EQ(read_cursor_report(c.bytes, length, row, column), c.report);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
}

}  // namespace
}  // namespace korvel
