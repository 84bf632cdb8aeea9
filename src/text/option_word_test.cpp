// Option words: where the name ends, and where the value comes from.
#include "text/option_word.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(OptionWord, TakesTheValueFromTheWordOrTheNext) {
  struct Case {
    std::vector<std::string_view> words;
    std::string_view name;
    std::optional<std::string_view> value;
    std::size_t next;  // the index of the word after the option
  };
  const Case cases[] = {
      {{"--max=5", "x"}, "--max", "5", 1},
      {{"--max", "5", "x"}, "--max", "5", 2},
      {{"--max=", "5"}, "--max", "", 1},  // an empty value is still a value
      {{"--max"}, "--max", std::nullopt, 1},
      {{"--max", "--hidden"}, "--max", "--hidden", 2},  // the next word whatever it is
      {{"--default=a=b"}, "--default", "a=b", 1},       // only the first '=' divides
      {{"-o", "out.png"}, "-o", "out.png", 2},
  };
  for (const Case& c : cases) {
    std::size_t i = 0;
    const OptionWord option = split_option_word(c.words[0]);
    EXPECT_EQ(option.name, c.name) << c.words[0];
    EXPECT_EQ(option_value(c.words, i, option), c.value) << c.words[0];
    EXPECT_EQ(i + 1, c.next) << c.words[0];
  }
}

}  // namespace
}  // namespace korvel
