// Finds korvel's marks (see session_protocol/session_protocol.h) in the output of the
// programs inside a session, so that each is an exact point in the stream: the
// output before a mark is handled before the mark, the output after it after. A
// mark split across two reads is kept until its end arrives. A mark begins with
// an ESC, which ends whatever sequence came before it, so it is the same point in
// the stream for the session's tokenizer, which never sees it.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

class MarkScanner {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    // Output that is not a mark, in stream order.
    virtual void text(std::string_view bytes) = 0;
    // A mark: `whole` is every byte of it, `body` what lies between the prefix and
    // the terminator.
    virtual void mark(std::string_view whole, std::string_view body) = 0;
  };

  // Hands `bytes` to `sink` as text and marks; the start of a mark that has not
  // ended yet is held back for the next call.
  void feed(std::string_view bytes, Sink& sink);
  // Hands over what is held back as text (the output has ended).
  void flush(Sink& sink);

 private:
  void scan(std::string_view data, Sink& sink);

  std::string held_;
};

}  // namespace korvel
