// Key names: what each key the decoder makes is called, and that every name
// means its key again.
#include "terminal/key_names.h"

#include <gtest/gtest.h>

#include <set>

#include "terminal/key_decoder.h"

namespace korvel {
namespace {

// The key that the bytes a terminal sends for it decode to.
PcKey decoded(std::string_view bytes) {
  const DecodedKey k = decode_key(bytes, true);
  EXPECT_EQ(k.kind, DecodedKey::Kind::kKey) << bytes;
  return {k.codes[0], k.code_count == 2 ? k.codes[1] : std::uint8_t{0}};
}

TEST(KeyNames, TheKeysATerminalSendsByTheirNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"a", "a"}, {"A", "a"}, {"7", "7"}, {" ", " "}, {"\xc3\xa9", "\xc3\xa9"},
      {"\r", "ENTER"}, {"\x1b", "ESC"}, {"\t", "TAB"}, {"\x7f", "BACKSPACE"}, {"\x01", "CTRL-A"},
      {"\x1a", "CTRL-Z"}, {"\x1c", "CTRL-\\"}, {std::string(1, '\0'), "CTRL-@"},
      {"\x1bOP", "F1"}, {"\x1b[24~", "F12"}, {"\x1b[1;2P", "SHIFT-F1"}, {"\x1b[21;5~", "CTRL-F10"},
      {"\x1b[24;3~", "ALT-F12"}, {"\x1b[A", "UP"}, {"\x1b[1;2A", "UP"}, {"\x1b[1;5D", "CTRL-LEFT"},
      {"\x1b[1;3C", "ALT-RIGHT"}, {"\x1b[H", "HOME"}, {"\x1b[F", "END"}, {"\x1b[5~", "PGUP"},
      {"\x1b[6;5~", "CTRL-PGDN"}, {"\x1b[2~", "INS"}, {"\x1b[3~", "DEL"}, {"\x1b[Z", "SHIFT-TAB"},
      {"\x1bx", "ALT-X"}, {"\x1b" "1", "ALT-1"}, {"\x1b=", "ALT-="},
  };
  for (const auto& [bytes, name] : cases) EXPECT_EQ(key_name(decoded(bytes)), name) << name;
}

TEST(KeyNames, EveryNameMeansItsKeyAgain) {
  std::set<std::string> names;
  for (int extended = 0; extended < 2; ++extended) {
    for (int code = extended == 0 ? 1 : 0; code < 256; ++code) {
      const PcKey key = extended == 0 ? PcKey{static_cast<std::uint8_t>(code), 0}
                                      : PcKey{0, static_cast<std::uint8_t>(code)};
      const std::string name = key_name(key);
      PcKey named;
      ASSERT_TRUE(key_named(name, named)) << name;
      EXPECT_EQ(key_name(named), name);
      // Only a small letter shares its name, with its capital.
      if (!names.insert(name).second) {
        EXPECT_TRUE(code >= 'a' && code <= 'z' && extended == 0) << name;
      }
    }
  }
  PcKey key;
  ASSERT_TRUE(key_named("ctrl-f1", key));
  EXPECT_EQ(key, (PcKey{0, 94}));
  ASSERT_TRUE(key_named("Y", key));
  EXPECT_EQ(key_name(key), "y");
  EXPECT_FALSE(key_named("F13", key));
  EXPECT_FALSE(key_named("", key));
}

}  // namespace
}  // namespace korvel
