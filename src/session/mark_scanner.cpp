// Finding marks in the output stream; see mark_scanner.h.
#include "session/mark_scanner.h"

#include <algorithm>
#include <cstring>

#include "session_protocol/session_protocol.h"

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
    // A mark holds no ESC: the first one after the prefix starts its terminator,
    // or a sequence of its own (as it would for any terminal), and then what came
    // before was only like a mark.
    const std::size_t escape = rest.size() > prefix.size() ? rest.find('\x1b', prefix.size()) : std::string_view::npos;
    const bool ended = escape != std::string_view::npos && escape + 1 < rest.size();
    if (ended && rest[escape + 1] == kStringTerminator[1] && escape + kStringTerminator.size() <= kMaxSessionMarkBytes) {
      sink.text(data.substr(done, at - done));
      const std::size_t length = escape + kStringTerminator.size();
      sink.mark(rest.substr(0, length), rest.substr(prefix.size(), escape - prefix.size()));
      at += length;
      done = at;
      continue;
    }
    if (!ended && rest.size() < kMaxSessionMarkBytes) {
      // Perhaps a mark whose end is still to come.
      sink.text(data.substr(done, at - done));
      held_.assign(rest);
      return;
    }
    ++at;  // too long to be a mark, or no mark: ordinary output
  }
  sink.text(data.substr(done));
}

}  // namespace korvel
