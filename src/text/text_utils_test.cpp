// Counted strings and the text helpers: capacity, substrings, case, trimming,
// replacing and centring.
#include "text/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

// Checks how counted strings and the text helpers behave at their edges by comparing results with
// literal texts. Two tests cover the string type, its cutting and its positions from 1; the others
// call one helper each. The tests share no state, so their order does not matter.
TEST(TextString, CutsToItsCapacity) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(TextString(long_text).size(), 255u);
  EXPECT_EQ(BoundedText<80>(TextString(long_text)).size(), 80u);
  BoundedText<5> topic("WRCLX1");
  EXPECT_EQ(topic, "WRCLX");
  topic.append("more");
  EXPECT_EQ(topic, "WRCLX");
}

TEST(TextString, SubstringEdgeRules) {
  const TextString s("abcdef");
  // A start below 1 is moved to 1 without shortening the count, so (0, 2) still gives two
  // characters.
  EXPECT_EQ(s.substr(0, 2), "ab");
  EXPECT_EQ(s.substr(-5, 3), "abc");
  EXPECT_EQ(s.substr(3, -1), "");
  EXPECT_EQ(s.substr(5, 10), "ef");
  EXPECT_EQ(s.substr(7, 1), "");
  EXPECT_EQ(s.find('c'), 3u);
  EXPECT_EQ(s.find('z'), 0u);
}

TEST(TextUtils, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(upper_case(""), "");
  EXPECT_EQ(upper_case("wrcl(1) x{z}"), "WRCL(1) X{Z}");
  const std::string accented = "\x82\x87\xA4";  // é ç ñ in CP437
  EXPECT_EQ(upper_case(accented), accented);
}

TEST(TextUtils, TrimLeftRemovesOnlySpaces) {
  EXPECT_EQ(trim_left(""), "");
  EXPECT_EQ(trim_left("    "), "");
  EXPECT_EQ(trim_left("  a b "), "a b ");
  EXPECT_EQ(trim_left("\tab"), "\tab");
}

TEST(TextUtils, TrimRight) {
  EXPECT_EQ(trim_right("", " "), "");
  EXPECT_EQ(trim_right("   ", " "), "");
  EXPECT_EQ(trim_right("  a b  ", " "), "  a b");
  // Every hyphen becomes a space before the trimming, so the inner one stays behind as a space.
  EXPECT_EQ(trim_right("x-y--", "-"), "x y");
}

TEST(TextUtils, ReplaceChar) {
  struct Case {
    const char* text;
    const char* old_char;
    const char* new_char;
    const char* result;
  };
  // Only the exact "SQ" deletes; "sq" puts in its first letter, giving asbsc. "-x" starts with the
  // old character itself, so the text comes back unchanged.
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},   {"a-b-c", "-", "SQ", "abc"},   {"a-b-c", "-", "sq", "asbsc"},
      {"a-b-c", "-", "", "abc"},      {"a-b-c", "-", "-", "a-b-c"},  {"a-b-c", "-", "-x", "a-b-c"},
      {"SAS", "S", "SQ", "A"},        {"aaa", "a", "ab", "aaa"},     {"aaa", "a", "ba", "bbb"},     {"abc", "", "x", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replace_char(c.text, c.old_char, c.new_char), c.result) << c.text << " " << c.old_char << " " << c.new_char;
  }
}

TEST(TextUtils, CentreText) {
  EXPECT_EQ(centre_text("abc", 10), "   abc   ");
  EXPECT_EQ(centre_text("abc", 4), "abc");
  EXPECT_EQ(centre_text("abc", 3), "abc");
  EXPECT_EQ(centre_text("abc", 1), "abc");
  EXPECT_EQ(centre_text("", 40), "");
  EXPECT_EQ(centre_text(std::string(79, 'x'), 80).size(), 79u);
  const TextString banner = centre_text("Korvel Version 1.01    Functions", 80);
  // The banner has 32 characters, so (80 - 32) / 2 = 24 spaces precede it and K stands at 25.
  EXPECT_EQ(banner.find('K'), 25u);
  // A width far beyond what a counted string can hold still ends, cut to 255.
  EXPECT_EQ(centre_text("abc", 65535).size(), 255u);
}

}  // namespace
}  // namespace korvel
