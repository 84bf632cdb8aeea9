// Which of a set of keys a pressed key is.
#include "tools/read/key_choice.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(KeyChoice, ThePositionOfTheFirstKeyThatMatches) {
  const PcKey kEnter{13, 0}, kEscape{27, 0}, kF1{0, 59}, kTab{9, 0};
  const struct {
    const char* keys;  // UTF-8, as given
    TypedKey key;
    int position;
  } cases[] = {
      {"", typed_key(kF1), 1},                            // without keys, any key
      {"yn", typed_key({'N', 0}), 2},                     // letters in either case
      {"YN", typed_key({'y', 0}), 1},
      {"yn", typed_key({'q', 0}), 0},
      {"-+", typed_key(kEscape), 1},                      // - is Escape
      {"-+", typed_key(kEnter), 2},                       // + is Enter
      {"-+", typed_key({'-', 0}), 0},                     // and not the keys that type them
      {"yn ", typed_key({'n', 0}), 2},                    // a blank is any key, after the ones before it
      {"yn ", typed_key(kF1), 3},
      {";", typed_key(kF1), 0},                           // an extended key is no character
      {"\t", typed_key(kTab), 1},                         // a control key is its code
      {"1\xc3\xa9", typed_key({0x82, 0}), 2},             // é kept in the display as its code
      {"1\xc3\xa9", typed_key({0x82, 0}, "\xc3\xa9"), 2}, // é typed
      {"\xc3\xa9", typed_key({0x90, 0}), 0},              // É is another character: only a to z fold
      {"yn?", typed_key({'?', 0}, "\xe2\x82\xac"), 0},    // € is not the ? the PC shows for it
      {"yn?", typed_key({'?', 0}, "?"), 3},
      {"\xe2\x82\xac", typed_key({'?', 0}, "\xe2\x82\xac"), 1},
      {"\xe2\x82\xac", typed_key({'?', 0}, "?"), 0},
      {"\xff", typed_key({0xff, 0}, "\xff"), 1},          // a byte that is no UTF-8 is itself
  };
  for (const auto& c : cases) EXPECT_EQ(key_position(typed_text(c.keys), c.key), c.position) << c.keys;
}

// A key answers its name, but a character as it was typed where its PC code
// would name another one: as a line answers what was typed.
TEST(KeyChoice, TheAnswerOfAKey) {
  const struct {
    TypedKey key;
    const char* answer;
  } cases[] = {
      {typed_key({'Y', 0}, "Y"), "y"},                            // letters in small letters
      {typed_key({13, 0}), "ENTER"},
      {typed_key({0, 59}), "F1"},
      {typed_key({0x82, 0}, "\xc3\xa9"), "\xc3\xa9"},            // é, which the PC has
      {typed_key({0x82, 0}), "\xc3\xa9"},                        // é kept in the display as its code
      {typed_key({'?', 0}, "\xe2\x82\xac"), "\xe2\x82\xac"},    // €, which it lacks
      {typed_key({0xff, 0}, "\xff"), "\xff"},                    // bytes that are no UTF-8
      {typed_key({0xe9, 0}, "\xe9"), "\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_answer(c.key), c.answer) << c.answer;
}

}  // namespace
}  // namespace korvel
