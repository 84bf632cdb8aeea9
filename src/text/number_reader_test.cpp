// The number reader: which number texts the commands accept, and what they read
// as.
#include "text/number_reader.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Runs each text through text_to_number and checks the error flag together with the value left in
// the block, since a refused text must also leave 0 behind. The returned fault is not looked at
// here.
TEST(NumberReader, ReadsWhatTheCommandsAccept) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // The range is tested on the magnitude before the sign is applied, so "-2147483648" fails
  // although it would fit, while "$80000000" reaches INT32_MIN as a 32-bit pattern.
  const Case cases[] = {
      {"5", true, 5},
      {"  08", true, 8},
      {"+07", true, 7},
      {"-3", true, -3},
      {"$1F", true, 31},
      {"$a", true, 10},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483647", true, -2147483647},
      {"$7FFFFFFF", true, 2147483647},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, INT32_MIN},
      {"$000000001", true, 1},
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"- 3", false, 0},
      {"3 ", false, 0},
      {"\t3", false, 0},
      {"1.5", false, 0},
      {"+-1", false, 0},
      {"2147483648", false, 0},
      {"-2147483648", false, 0},
      {"$100000000", false, 0},
      {"99999999999999999999", false, 0},
      {"0x10", false, 0},
      {"$G", false, 0},
  };
  for (const Case& c : cases) {
    ParameterBlock block;
    // Neither a value any case expects nor the 0 of a failure, so a reader that left the field
    // untouched would be noticed.
    block.number_value = 99;
    text_to_number(block, c.text);
    EXPECT_EQ(block.number_error, !c.ok) << '"' << c.text << '"';
    EXPECT_EQ(block.number_value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace korvel
