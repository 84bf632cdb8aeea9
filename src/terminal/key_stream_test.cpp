// Keys from bytes that arrive in pieces: the same keys however the bytes are split.
#include "terminal/key_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

// The keys of `bytes` fed in pieces of `piece` bytes (0: all at once), each piece
// decoded as far as it goes before the next comes; nothing follows the last.
std::vector<int> keys_in_pieces(const std::string& bytes, std::size_t piece) {
  KeyStream stream;
  std::vector<int> codes;
  const auto take = [&](bool complete) {
    DecodedKey key;
    while (!stream.empty() && stream.next(complete, key)) {
      for (int i = 0; i < key.code_count; ++i) codes.push_back(key.codes[i]);
    }
  };
  if (piece == 0) piece = bytes.size();
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    stream.append(std::string_view(bytes).substr(at, piece));
    take(false);
  }
  take(true);
  return codes;
}

std::string sequence_of(std::size_t digits, char final) {
  return "\x1b[" + std::string(digits, '1') + final;
}

TEST(KeyStream, TheSameKeysWhateverTheReads) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"an over-long sequence after many keys", std::string(200, 'a') + sequence_of(100, '~') + "x",
       [] {
         std::vector<int> codes(200, 'a');
         codes.push_back('x');
         return codes;
       }()},
      {"an over-long sequence of parameters and intermediates", "\x1b[" + std::string(40, '2') + "  !" + "Ay", {'y'}},
      {"an over-long sequence broken off by a key", sequence_of(50, '\x1b') + "[A", {0, 72}},
      {"the longest sequence that is a key", "\x1b[" + std::string(26, '0') + "1;5A", {0, 141}},
      {"one byte longer is no key", "\x1b[" + std::string(27, '0') + "1;5Az", {'z'}},
      {"ordinary keys and UTF-8", "ab\xc3\xa9\x1bOP\x1b[1;5D\r", {'a', 'b', 130, 0, 59, 0, 115, 13}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {0, 1, 2, 3, 7, 31, 32, 33, 256}) {
      EXPECT_EQ(keys_in_pieces(c.bytes, piece), c.codes) << c.what << ", pieces of " << piece;
    }
  }
}

TEST(KeyStream, APasteIsTakenWholeUpToItsEnd) {
  KeyStream stream;
  bool found = true;
  stream.append("one\x1b[A\x1b[20");
  EXPECT_EQ(stream.take_raw_until("\x1b[201~", found), "one\x1b[A");
  EXPECT_FALSE(found);
  stream.append("1~\x1b[B");
  EXPECT_EQ(stream.take_raw_until("\x1b[201~", found), "");
  EXPECT_TRUE(found);
  DecodedKey key;
  ASSERT_TRUE(stream.next(true, key));
  EXPECT_EQ(key.name, KeyName::kDown);
  EXPECT_TRUE(stream.empty());
}

}  // namespace
}  // namespace korvel
