// Reading and decoding keys; see keyboard.h.
#include "terminal/keyboard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

#include "system/signals.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "text/cp437.h"

namespace korvel {

Keyboard::Keyboard(int fd) : fd_(fd) {}

bool Keyboard::from_terminal() {
  if (!terminal_) terminal_ = fd_ >= 0 && isatty(fd_) == 1;
  return *terminal_;
}

bool Keyboard::take_pending(Display& display, int& code) {
  DisplayState& state = display.state();
  if (state.pending_key_count == 0) return false;
  code = state.pending_keys[0];
  for (std::size_t i = 1; i < state.pending_key_count; ++i) state.pending_keys[i - 1] = state.pending_keys[i];
  --state.pending_key_count;
  return true;
}

bool Keyboard::fill(int timeout_ms) {
  if (fd_ < 0) ended_ = true;
  if (ended_) return false;
  if (awaiting_late_report_ || draining_paste_) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
  } else if (poll_until_signalled(fd_, timeout_ms) <= 0) {
    return false;
  }
  char buffer[256];
  ssize_t n;
  do {
    n = read(fd_, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR && pending_signal() == 0);
  if (n <= 0) {
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
    return false;
  }
  stream_.append(std::string_view(buffer, static_cast<std::size_t>(n)));
  return true;
}

void Keyboard::decode(bool wait) {
  while (!stream_.empty() && !mouse_waiting_) {
    if (late_report_ && stream_.take_cursor_report()) {
      late_report_ = false;
      late_report_at_ = std::chrono::steady_clock::now();
      continue;
    }
    DecodedKey k;
    if (!stream_.next(ended_, k)) {
      // The rest of the key comes within the bound on a terminal, at once on a pipe.
      if (wait && fill(from_terminal() ? kEscapeBoundMs : 0)) continue;
      if (!wait && !ended_ && (awaiting_late_report_ || draining_paste_ || pending_signal() == 0)) return;
      stream_.next(true, k);
    }
    if (k.report == TerminalReport::kPasteStart || k.report == TerminalReport::kPasteEnd) {
      in_paste_ = k.report == TerminalReport::kPasteStart;
      if (in_paste_) ++pastes_;
      pasted_return_ = false;
      continue;
    }
    const std::uint32_t paste = in_paste_ ? pastes_ : 0;
    // A pasted line ends with CR, LF or both: CR LF is one line end.
    const bool second_of_line_end = pasted_return_ && k.character == '\n';
    pasted_return_ = paste != 0 && k.name == KeyName::kEnter;
    if (second_of_line_end) continue;
    for (int i = 0; i < k.code_count; ++i) codes_.push_back({k.codes[i], 0, false, paste});
    // A printable character (Enter, Tab and Backspace are keys the terminal names).
    if (k.code_count == 1 && k.name == KeyName::kNone && k.character >= 0x20 && k.character != 0x7F) {
      codes_.back().character = k.character;
      codes_.back().raw = k.raw;
    }
    // A pasted text that reads as a mouse report is no report.
    if (k.report == TerminalReport::kMouse && keep_mouse_ && paste == 0) {
      mouse_ = k.mouse;
      mouse_waiting_ = true;
    }
  }
}

void Keyboard::keep_mouse_reports(bool on) {
  keep_mouse_ = on;
  if (!on) mouse_waiting_ = false;
}

bool Keyboard::take_mouse(const Display& display, MouseReport& report) {
  if (!mouse_waiting_ || display.state().pending_key_count > 0 || !codes_.empty()) return false;
  report = mouse_;
  mouse_waiting_ = false;
  return true;
}

bool Keyboard::key_pressed(Display& display) {
  if (display.state().pending_key_count > 0 || !codes_.empty() || mouse_waiting_) return true;
  fill(0);
  decode(true);
  return !codes_.empty() || mouse_waiting_;
}

int Keyboard::read_key(Display& display) {
  for (;;) {
    if (!wait_for_key(display, -1)) return -1;
    int code;
    if (take_pending(display, code)) {
      last_ = {static_cast<std::uint8_t>(code), 0, false};
      return code;
    }
    if (!codes_.empty()) {
      last_ = codes_.front();
      codes_.pop_front();
      return last_.code;
    }
    // A mouse report that a reader of keys passes over.
    mouse_waiting_ = false;
  }
}

std::string Keyboard::last_typed() const {
  std::string bytes;
  if (last_.raw) {
    bytes.push_back(static_cast<char>(last_.character));
  } else if (last_.character != 0) {
    append_utf8(bytes, last_.character);
  }
  return bytes;
}

bool Keyboard::wait_for_key(Display& display, int timeout_ms, bool* continued) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  const int continues_at_start = continues();
  bool last_look = false;
  for (;;) {
    if (display.state().pending_key_count > 0 || !codes_.empty() || mouse_waiting_) return true;
    decode(true);
    if (!codes_.empty() || mouse_waiting_) return true;
    if (continued != nullptr && continues() != continues_at_start) {
      *continued = true;
      return false;
    }
    if (ended_ || pending_signal() != 0 || last_look) return false;
    int wait = -1;
    if (timeout_ms >= 0) {
      // Once the time is up, what has arrived by then is still looked at.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::max<long long>(0, left.count()));
      last_look = wait == 0;
    }
    fill(wait);
  }
}

bool Keyboard::await_late_cursor_report(std::chrono::steady_clock::time_point until,
                                        std::chrono::steady_clock::time_point& taken_at) {
  awaiting_late_report_ = true;
  bool last_look = false;
  for (;;) {
    decode(false);
    if (!late_report_ || ended_ || last_look) break;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // Once the time is up, what has arrived by then is still looked at.
    last_look = left.count() <= 0;
    fill(static_cast<int>(std::max<long long>(0, left.count())));
  }
  awaiting_late_report_ = false;
  const bool came = !late_report_;
  if (came) taken_at = late_report_at_;
  late_report_ = false;
  return came;
}

void Keyboard::drop_paste() {
  if (last_.paste != 0) drop_rest_of_paste(last_.paste);
}

// The rest of a paste comes at once; the bound only keeps a terminal that never
// ends one from holding the call.
void Keyboard::drop_rest_of_paste(std::uint32_t paste) {
  constexpr auto kPasteRestBound = std::chrono::seconds(2);
  const auto until = std::chrono::steady_clock::now() + kPasteRestBound;
  draining_paste_ = true;
  for (;;) {
    std::erase_if(codes_, [paste](const Code& code) { return code.paste == paste; });
    if (!in_paste_ || pastes_ != paste || ended_) break;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    fill(static_cast<int>(left.count()));
    decode(false);
  }
  draining_paste_ = false;
}

void Keyboard::save_unread(Display& display) {
  // Mouse reports are no keys for a later call.
  keep_mouse_reports(false);
  decode(false);
  // Nor is a paste: the rest of one under way is read and dropped.
  if (in_paste_) drop_rest_of_paste(pastes_);
  std::erase_if(codes_, [](const Code& code) { return code.paste != 0; });
  if (!stream_.empty()) {
    // What is left is a key cut off at the end of the call: taken as it stands.
    const bool was_ended = ended_;
    ended_ = true;
    decode(false);
    ended_ = was_ended;
  }
  DisplayState& state = display.state();
  while (!codes_.empty() && state.pending_key_count < kMaxPendingKeys) {
    // An extended key goes in whole or not at all.
    if (codes_.front().code == 0 && (codes_.size() < 2 || state.pending_key_count + 2u > kMaxPendingKeys)) break;
    const int take = codes_.front().code == 0 ? 2 : 1;
    for (int i = 0; i < take; ++i) {
      state.pending_keys[state.pending_key_count++] = codes_.front().code;
      codes_.pop_front();
    }
  }
  codes_.clear();
}

}  // namespace korvel
