// The parameter parser: number lists, a missing parenthesis, the text between and
// after the parentheses.
#include "text/parameter_parser.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Drives the three parsing operations over one parameter block and checks the fields each leaves
// behind. GoogleTest builds the fixture anew for each test, but the cases inside a test share the
// block, so leftovers of one case are there when the next is parsed.
class ParameterParser : public ::testing::Test {
 protected:
  ParameterBlock block;
};

TEST_F(ParameterParser, NumberListsAndWhatWasWrongWithThem) {
  using Fault = ListReading::Fault;
  struct Case {
    const char* line;
    bool error;
    std::int16_t p1, p2;
    Fault fault;
    // Which of the two it holds depends on `fault`: the item for kNotNumber, otherwise the count,
    // which stays 0 on success.
    int item_or_items;  // the first item that is not a number, or the items written
    NumberFault why;
  };
  // Values keep their low 16 bits without an error: 65537 gives 1, and 40000 gives 40000 - 65536 =
  // -25536. With too few items the last parameter takes what is left, so "XY(5)" reads P1 from an
  // empty item as 0 and P2 as 5. With too many, the last item is "10,15", which fails at its comma
  // and gives 0.
  const Case cases[] = {
      {"XY(5,10)", false, 5, 10, Fault::kNone, 0, NumberFault::kNone},
      {"XY( 5, 10)", false, 5, 10, Fault::kNone, 0, NumberFault::kNone},
      {"XY(05,+07)", false, 5, 7, Fault::kNone, 0, NumberFault::kNone},
      {"XY(-3,$1F)", false, -3, 31, Fault::kNone, 0, NumberFault::kNone},
      {"XY(65537,2)", false, 1, 2, Fault::kNone, 0, NumberFault::kNone},
      {"XY(40000,1)", false, -25536, 1, Fault::kNone, 0, NumberFault::kNone},
      {"XY(5 ,10)", true, 0, 10, Fault::kNotNumber, 1, NumberFault::kBlankAfter},
      {"XY(5,10 )", true, 5, 0, Fault::kNotNumber, 2, NumberFault::kBlankAfter},
      {"XY(5)", true, 0, 5, Fault::kItemCount, 1, NumberFault::kNone},
      {"XY()", true, 0, 0, Fault::kItemCount, 0, NumberFault::kNone},
      {"XY(5,)", true, 5, 0, Fault::kNotNumber, 2, NumberFault::kEmpty},
      {"XY(,10)", true, 0, 10, Fault::kNotNumber, 1, NumberFault::kEmpty},
      {"XY(5,10,15)", true, 5, 0, Fault::kItemCount, 3, NumberFault::kNone},
      {"XY(- 3,1)", true, 0, 1, Fault::kNotNumber, 1, NumberFault::kStray},
      {"XY(+,1)", true, 0, 1, Fault::kNotNumber, 1, NumberFault::kNoDigits},
      {"XY(1x,1)", true, 0, 1, Fault::kNotNumber, 1, NumberFault::kStray},
      {"XY(2147483648,1)", true, 0, 1, Fault::kNotNumber, 1, NumberFault::kTooLarge},
      {"XY)5,6(", true, 0, 0, Fault::kCloseFirst, 0, NumberFault::kNone},
      {"XY(5,6) tail(7,8)", false, 5, 6, Fault::kNone, 0, NumberFault::kNone},
  };
  for (const Case& c : cases) {
    // Marks both parameters, so a 0 expected after a failed item proves that it was written.
    block.params = {111, 222};
    const ListReading reading = parse_number_list(block, c.line, 2);
    EXPECT_FALSE(reading.parentheses_missing()) << c.line;
    EXPECT_EQ(block.param_error, c.error) << c.line;
    EXPECT_EQ(block.params[0], c.p1) << c.line;
    EXPECT_EQ(block.params[1], c.p2) << c.line;
    EXPECT_EQ(reading.fault, c.fault) << c.line;
    // A wrong item count also sets `reading.item`, as "XY(5)" does for its empty first item, so
    // the fault has to choose the field to compare.
    EXPECT_EQ(c.fault == Fault::kNotNumber ? reading.item : reading.items, c.item_or_items) << c.line;
    if (c.fault == Fault::kNotNumber) {
      EXPECT_EQ(reading.number_fault, c.why) << c.line;
    }
  }
}

// The parser returns before it touches any parameter when either position is 0. It clears
// `param_error` on entry, so the flag seen for each line comes from that line and not from the one
// before.
TEST_F(ParameterParser, MissingParenthesisIsToldAndKeepsTheParameters) {
  for (const char* line : {"XY 5,10", "XY(5,10", "XY5,10)"}) {
    block.params = {111, 222, 333};
    EXPECT_TRUE(parse_number_list(block, line, 2).parentheses_missing()) << line;
    EXPECT_TRUE(block.param_error) << line;
    EXPECT_EQ(block.params[0], 111) << line;
    EXPECT_EQ(block.params[1], 222) << line;
  }
}

TEST_F(ParameterParser, OnlyTheFirstCountParametersChange) {
  block.params = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  parse_number_list(block, "BX(10,20,30,40)", 4);
  EXPECT_FALSE(block.param_error);
  EXPECT_EQ(block.params[3], 40);
  EXPECT_EQ(block.params[4], 5);
  EXPECT_EQ(block.params[8], 9);
}

TEST_F(ParameterParser, ParenArgument) {
  struct Case {
    const char* line;
    const char* argument;
    bool error;
  };
  // Positions count from 1 and 0 means not found. In "SB 3)" the argument therefore starts at 0 +
  // 1 and runs for 5 - 0 - 1 = 4 characters, giving "SB 3" along with the error. Parentheses are
  // not matched in pairs: the first ")" ends "ECHO (x".
  const Case cases[] = {
      {"CL(3)", "3", false},  {"CL()", "", false},      {"CL( )", " ", false}, {"CL( 3)", " 3", false},
      {"SB 3)", "SB 3", true}, {"CL(3", "", true},       {"CL", "", true},      {"CL)3(", "", false},
      {"DOS(ECHO (x)) y", "ECHO (x", false},
  };
  for (const Case& c : cases) {
    extract_paren_argument(block, c.line);
    EXPECT_EQ(block.paren_argument, c.argument) << c.line;
    // ")" before "(" has both positions and so is no error; its argument is empty.
    EXPECT_EQ(block.param_error, c.error) << c.line;
  }
}

TEST_F(ParameterParser, TrailingText) {
  extract_trailing_text(block, "WRC(41,19,01,11) Text Line");
  EXPECT_EQ(block.text_argument, " Text Line");
  extract_trailing_text(block, "WRC(41,19,01,11)Text");
  EXPECT_EQ(block.text_argument, "Text");
  extract_trailing_text(block, "WRC(1,1,0,7) a) b");
  EXPECT_EQ(block.text_argument, " a) b");
  // 100 characters follow the parenthesis, and the field's bound of 80 cuts them without reporting
  // anything.
  extract_trailing_text(block, TextString("WRC(1,1,0,7)" + std::string(100, 'x')));
  EXPECT_EQ(block.text_argument.size(), 80u);
}

}  // namespace
}  // namespace korvel
