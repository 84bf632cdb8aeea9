// Finding marks in the output stream; see mark_scanner.h.
#include "session/mark_scanner.h"

#include <algorithm>
#include <cstring>

#include "platform/session_protocol.h"

namespace korvel {

void MarkScanner::feed(std::string_view bytes, Sink& sink) {
  if (held_.empty()) {
    scan(bytes, sink);
    return;
  }
  std::string data = std::move(held_);
  held_.clear();
  data.append(bytes);
  scan(data, sink);
}

void MarkScanner::flush(Sink& sink) {
  if (!held_.empty()) sink.text(held_);
  held_.clear();
}

void MarkScanner::scan(std::string_view data, Sink& sink) {
  const std::string_view prefix = kSessionMarkPrefix;
  std::size_t done = 0;  // handed over up to here
  std::size_t at = 0;
  while (at < data.size()) {
    const void* found = std::memchr(data.data() + at, prefix[0], data.size() - at);
    if (found == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - data.data());
    const std::string_view rest = data.substr(at);
    const std::size_t compared = std::min(rest.size(), prefix.size());
    if (rest.compare(0, compared, prefix, 0, compared) != 0) {
      ++at;
      continue;
    }
    const std::size_t end = rest.size() >= prefix.size() ? rest.find(kStringTerminator, prefix.size())
                                                         : std::string_view::npos;
    if (end != std::string_view::npos && end + kStringTerminator.size() <= kMaxSessionMarkBytes) {
      sink.text(data.substr(done, at - done));
      const std::size_t length = end + kStringTerminator.size();
      sink.mark(rest.substr(0, length), rest.substr(prefix.size(), end - prefix.size()));
      at += length;
      done = at;
      continue;
    }
    if (end == std::string_view::npos && rest.size() < kMaxSessionMarkBytes) {
      // Perhaps a mark whose end is still to come.
      sink.text(data.substr(done, at - done));
      held_.assign(rest);
      return;
    }
    ++at;  // too long to be a mark: ordinary output
  }
  sink.text(data.substr(done));
}

}  // namespace korvel
