// Reads the output the session holds back for the marks in it, as the emulator
// will read it once it is let through: with the session's tokenizer, from the
// state the emulator's tokenizer was in when the hold began. A hold begins only
// after a mark the emulator read, which leaves its tokenizer in the ground state,
// and held output goes into the emulator whole: so the two find the same marks at
// the same places. Nothing else of the output is looked at.
#pragma once

#include <string>
#include <string_view>

#include "emulator/stream_tokenizer.h"

namespace korvel {

class MarkReader : private TokenSink {
 public:
  explicit MarkReader(bool utf8) : tokenizer_(utf8) {}

  // The emulator has just read a mark: the reader starts where the emulator's
  // tokenizer stands now.
  void restart() { tokenizer_.interrupt(); }
  // Reads from the front of `bytes` up to and with the first mark: true when one
  // ended, its body in `mark` and `bytes` left holding what follows it; else all
  // of `bytes` is read.
  bool read_to_mark(std::string_view& bytes, std::string& mark);

 private:
  void text(std::string_view) override {}
  void control(unsigned char) override {}
  void escape(const Sequence&) override {}
  void control_sequence(const Sequence&) override {}
  void string(StringKind, const Sequence&, std::string_view, bool) override {}
  void mark(std::string_view body) override {
    mark_.assign(body);
    marked_ = true;
  }

  StreamTokenizer tokenizer_;
  std::string mark_;
  bool marked_ = false;
};

}  // namespace korvel
