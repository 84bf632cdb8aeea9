// The bytes of keys as they arrive, in reads of any size, and the keys they make.
// A sequence longer than any key is dropped whole however its bytes were split
// between reads: once the decoder gives up on it, the rest of it is skipped as it
// arrives, up to and with its final byte.
#pragma once

#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

namespace korvel {

class KeyStream {
 public:
  void append(std::string_view bytes) { bytes_.append(bytes); }
  bool empty() const { return bytes_.empty(); }

  // Takes the next key, or the bytes of a dropped sequence (a key without codes).
  // False, taking nothing, when the bytes so far may be only the start of a key and
  // `complete` is false; with `complete`, whatever is there is decided.
  bool next(bool complete, DecodedKey& key);

  // Takes an answer to a cursor position request from the front, if one is there.
  bool take_cursor_report();
  // Takes the bytes before `end` whole, undecoded (the text of a paste), and `end`
  // itself when it is there (`found`); a start of `end` at the tail stays.
  std::string take_raw_until(std::string_view end, bool& found);

 private:
  std::string bytes_;
  bool skipping_sequence_ = false;  // the rest of an over-long sequence is to come
};

}  // namespace korvel
