// Keys from bytes read in pieces; see key_stream.h.
#include "terminal/key_stream.h"

#include <algorithm>

#include "terminal/csi_parameters.h"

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
  int row = 0, column = 0;
  if (!read_cursor_report(bytes_, length, row, column)) return false;
  bytes_.erase(0, length);
  return true;
}

std::string KeyStream::take_raw_until(std::string_view end, bool& found) {
  std::size_t at = bytes_.find(end);
  found = at != std::string::npos;
  if (!found) {
    // The longest tail that may be the start of `end` waits for the rest.
    at = bytes_.size();
    for (std::size_t tail = std::min(end.size() - 1, bytes_.size()); tail > 0; --tail) {
      if (bytes_.compare(bytes_.size() - tail, tail, end.substr(0, tail)) == 0) {
        at = bytes_.size() - tail;
        break;
      }
    }
  }
  std::string text = bytes_.substr(0, at);
  bytes_.erase(0, found ? at + end.size() : at);
  return text;
}

}  // namespace korvel
