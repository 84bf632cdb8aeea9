// Reading held output for its marks; see mark_reader.h.
#include "session/mark_reader.h"

namespace korvel {

bool MarkReader::read_to_mark(std::string_view& bytes, std::string& mark) {
  marked_ = false;
  bytes.remove_prefix(tokenizer_.feed(bytes, *this));
  if (!marked_) return false;
  mark.swap(mark_);
  return true;
}

}  // namespace korvel
