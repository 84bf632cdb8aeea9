// Fuzz target: the key decoder. The first input byte chooses how the rest is split
// into reads. Checked: the same keys come out however the bytes are split, and an
// extended key is always 0 and a scan code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/key_stream.h"

namespace {

// The keys of `bytes` read in pieces whose sizes follow `seed` (0: one piece).
std::vector<std::uint8_t> keys_of(std::string_view bytes, std::uint8_t seed) {
  korvel::KeyStream stream;
  std::vector<std::uint8_t> codes;
  const auto take = [&](bool complete) {
    korvel::DecodedKey key;
    while (!stream.empty() && stream.next(complete, key)) {
      if (key.code_count < 0 || key.code_count > 2 || (key.code_count == 2 && key.codes[0] != 0)) std::abort();
      codes.insert(codes.end(), key.codes, key.codes + key.code_count);
    }
  };
  std::uint32_t state = seed;
  while (!bytes.empty()) {
    std::size_t piece = bytes.size();
    if (seed != 0) {
      state = state * 1103515245u + 12345u;
      piece = 1 + (state >> 16) % 40;
    }
    stream.append(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
    take(false);
  }
  take(true);
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (keys_of(bytes, data[0]) != keys_of(bytes, 0)) std::abort();
  return 0;
}
