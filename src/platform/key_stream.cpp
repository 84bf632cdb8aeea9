// Keys from bytes read in pieces; see key_stream.h.
#include "platform/key_stream.h"

namespace korvel {

bool KeyStream::next(bool complete, DecodedKey& key) {
  if (skipping_sequence_) {
    std::size_t n = 0;
    while (n < bytes_.size() && is_sequence_middle_byte(bytes_[n])) ++n;
    if (n < bytes_.size()) {
      // The sequence ends with its final byte, or is broken off by another key.
      skipping_sequence_ = false;
      if (is_sequence_final_byte(bytes_[n])) ++n;
    }
    key = DecodedKey{};
    key.kind = DecodedKey::Kind::kDropped;
    key.length = n;
    bytes_.erase(0, n);
    return true;
  }
  key = decode_key(bytes_, complete);
  if (key.kind == DecodedKey::Kind::kIncomplete) return false;
  skipping_sequence_ = key.kind == DecodedKey::Kind::kOverlong;
  bytes_.erase(0, key.length);
  return true;
}

bool KeyStream::take_cursor_report() {
  std::size_t length = 0;
  if (!is_cursor_report(bytes_, length)) return false;
  bytes_.erase(0, length);
  return true;
}

}  // namespace korvel
