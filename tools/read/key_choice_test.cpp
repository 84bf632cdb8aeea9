// Which of a set of keys a pressed key is.
#include "tools/read/key_choice.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(KeyChoice, ThePositionOfTheFirstKeyThatMatches) {
  const PcKey kEnter{13, 0}, kEscape{27, 0}, kF1{0, 59};
  const struct {
    const char* keys;
    PcKey key;
    int position;
  } cases[] = {
      {"", kF1, 1},                  // without keys, any key
      {"yn", {'N', 0}, 2},           // letters in either case
      {"YN", {'y', 0}, 1},
      {"yn", {'q', 0}, 0},
      {"-+", kEscape, 1},            // - is Escape
      {"-+", kEnter, 2},             // + is Enter
      {"-+", {'-', 0}, 0},           // and not the keys that type them
      {"yn ", {'n', 0}, 2},          // a blank is any key, after the ones before it
      {"yn ", kF1, 3},
      {";", kF1, 0},                 // an extended key is no character
      {"1\x82", {0x82, 0}, 2},       // é
      {"\x82", {0x90, 0}, 0},        // É is another character: only a to z fold
  };
  for (const auto& c : cases) EXPECT_EQ(key_position(c.keys, c.key), c.position) << c.keys;
}

}  // namespace
}  // namespace korvel
