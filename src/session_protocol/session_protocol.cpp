// The session protocol's texts; see session_protocol.h.
#include "session_protocol/session_protocol.h"

#include <charconv>

namespace korvel {
namespace {

constexpr std::string_view kBarrierWord = "barrier";
constexpr std::string_view kReleaseWord = "release";
constexpr std::string_view kRepaintWord = "repaint";

// Takes the text up to the next `separator` (or the end) off the front of `text`.
std::string_view next_field(std::string_view& text, char separator) {
  // When the separator is missing, `end` is npos and substr takes the whole text. A missing field
  // and an empty one both come back empty, so the callers' checks refuse both alike.
  const std::size_t end = text.find(separator);
  const std::string_view field = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return field;
}

// Takes the field only if all of it is one number that fits `Number`: from_chars skips no blanks,
// takes no plus sign and reports overflow, and the `end` check refuses trailing text such as
// "7:8". `value` may already be set when that check fails.
template <typename Number>
bool read_number(std::string_view field, Number& value) {
  if (field.empty()) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}

// Lowercase hex only, 1 to 32 characters, so a token can hold no ':', ';' or ESC that would split
// a text or end a mark early.
bool valid_token(std::string_view token) {
  if (token.empty() || token.size() > 32) return false;
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string format_session_identity(const SessionIdentity& identity) {
  return std::to_string(identity.pid) + ":" + std::to_string(identity.terminal_session) + ":" +
         std::to_string(identity.display_inode) + ":" + identity.token + ":" +
         std::to_string(identity.answer_board);
}

bool parse_session_identity(std::string_view text, SessionIdentity& identity) {
  SessionIdentity parsed;
  if (!read_number(next_field(text, ':'), parsed.pid) || parsed.pid <= 0) return false;
  if (!read_number(next_field(text, ':'), parsed.terminal_session)) return false;
  if (!read_number(next_field(text, ':'), parsed.display_inode)) return false;
  parsed.token = std::string(next_field(text, ':'));
  if (!valid_token(parsed.token)) return false;
  // The last field is all that is left, not cut at a ':', so an extra field makes the number
  // invalid.
  if (!read_number(text, parsed.answer_board) || parsed.answer_board < 0) return false;
  // Assigned only here, so a refused text leaves the caller's identity as it was.
  identity = parsed;
  return true;
}

// The longest mark is a barrier: prefix 9, word 8, pid 20, slot 11 and ticket 11 with their
// separators, token 32, terminator 2, 93 bytes in all against the limit of 96. A new or longer
// field must still fit.
std::string format_session_mark(const SessionMark& mark) {
  std::string text(kSessionMarkPrefix);
  text += mark.kind == SessionMarkKind::kBarrier   ? kBarrierWord
          : mark.kind == SessionMarkKind::kRelease ? kReleaseWord
                                                   : kRepaintWord;
  text += ';';
  text += std::to_string(mark.pid);
  text += ';';
  if (mark.kind == SessionMarkKind::kBarrier) {
    text += std::to_string(mark.slot);
    text += ';';
    text += std::to_string(mark.ticket);
    text += ';';
  }
  text += mark.token;
  text += kStringTerminator;
  return text;
}

bool find_session_mark(char first, std::string_view rest, std::string_view& body) {
  // What follows ESC P: "korvel;".
  const std::string_view opening = kSessionMarkPrefix.substr(2);
  if (first != opening[0] || !rest.starts_with(opening.substr(1))) return false;
  // The whole mark: ESC P, its first byte, the rest and the terminator.
  if (3 + rest.size() + kStringTerminator.size() > kMaxSessionMarkBytes) return false;
  // `first` was already the 'k', so only the six bytes "orvel;" are dropped. `body` points into
  // the caller's `rest` and lives no longer than it.
  body = rest.substr(opening.size() - 1);
  return true;
}

bool parse_session_mark(std::string_view body, SessionMark& mark) {
  SessionMark parsed;
  const std::string_view word = next_field(body, ';');
  if (word == kBarrierWord) {
    parsed.kind = SessionMarkKind::kBarrier;
  } else if (word == kReleaseWord) {
    parsed.kind = SessionMarkKind::kRelease;
  } else if (word == kRepaintWord) {
    parsed.kind = SessionMarkKind::kRepaint;
  } else {
    return false;
  }
  if (!read_number(next_field(body, ';'), parsed.pid) || parsed.pid <= 0) return false;
  // Slot and ticket are taken off `body` from left to right, in the order they were written.
  if (parsed.kind == SessionMarkKind::kBarrier &&
      (!read_number(next_field(body, ';'), parsed.slot) || !read_number(next_field(body, ';'), parsed.ticket))) {
    return false;
  }
  // What remains must be the token alone: "repaint;1;2;beef" leaves "2;beef", refused for its ';'.
  if (!valid_token(body)) return false;
  parsed.token = std::string(body);
  mark = parsed;
  return true;
}

}  // namespace korvel
