// Reading and decoding keys; see keyboard.h.
#include "platform/keyboard.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/key_decoder.h"
#include "platform/signals.h"

namespace korvel {

// Turns input bytes into key codes: fill appends what it reads to bytes_, decode moves whole keys
// from there to codes_, and read_key hands them out one code at a time. Keys kept in the display
// are taken before new input. Once fill sets ended_, nothing more is read, but bytes already held
// are still decoded. At the end, save_unread puts unused codes into the display.
Keyboard::Keyboard(int fd) : fd_(fd), terminal_(fd >= 0 && isatty(fd) == 1) {}

bool Keyboard::take_pending(Display& display, int& code) {
  DisplayState& state = display.state();
  if (state.pending_key_count == 0) return false;
  code = state.pending_keys[0];
  for (std::size_t i = 1; i < state.pending_key_count; ++i) state.pending_keys[i - 1] = state.pending_keys[i];
  --state.pending_key_count;
  return true;
}

// True only when bytes were added. False may mean a timeout, a signal or the end of input, so
// callers look at ended_ and pending_signal to tell which.
bool Keyboard::fill(int timeout_ms) {
  if (fd_ < 0) ended_ = true;
  if (ended_) return false;
  pollfd p{fd_, POLLIN, 0};
  sigset_t previous;
  // End signals stay blocked from the check until ppoll, which puts the old mask back only while
  // it waits. Otherwise a signal arriving between the two would be noted but would not stop the
  // wait.
  block_end_signals(previous);
  int ready = 0;
  if (pending_signal() == 0) {
    // 1500 ms becomes 1 s and 500000000 ns. A negative timeout passes null instead and waits
    // without limit.
    timespec wait{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    ready = ppoll(&p, 1, timeout_ms < 0 ? nullptr : &wait, &previous);
  }
  restore_signal_mask(previous);
  if (ready <= 0) return false;
  char buffer[256];
  ssize_t n;
  do {
    n = read(fd_, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR && pending_signal() == 0);
  if (n <= 0) {
    // Zero bytes means the end of input; an interruption or a lack of data leaves the keyboard
    // usable.
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
    return false;
  }
  bytes_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

void Keyboard::decode(bool wait) {
  while (!bytes_.empty()) {
    // A late terminal answer at the front is removed so that it is not decoded as keys, and its
    // flag is cleared so that this happens once.
    if (late_report_) {
      std::size_t length;
      if (is_cursor_report(bytes_, length)) {
        bytes_.erase(0, length);
        late_report_ = false;
        continue;
      }
    }
    if (!late_reply_.empty() && bytes_.compare(0, late_reply_.size(), late_reply_) == 0) {
      bytes_.erase(0, late_reply_.size());
      late_reply_.clear();
      continue;
    }
    DecodedKey k = decode_key(bytes_, ended_);
    if (k.kind == DecodedKey::Kind::kIncomplete) {
      // The rest of the key comes within the bound on a terminal, at once on a pipe.
      if (wait && fill(terminal_ ? kEscapeBoundMs : 0)) continue;
      // Without waiting, a partial key stays in bytes_ for a later call; otherwise it is decoded
      // as complete, so that the loop can go on.
      if (!wait && !ended_ && pending_signal() == 0) return;
      k = decode_key(bytes_, true);
    }
    for (int i = 0; i < k.code_count; ++i) codes_.push_back(k.codes[i]);
    bytes_.erase(0, k.length);
  }
}

bool Keyboard::key_pressed(Display& display) {
  if (display.state().pending_key_count > 0 || !codes_.empty()) return true;
  fill(0);
  decode(true);
  return !codes_.empty();
}

int Keyboard::read_key(Display& display) {
  for (;;) {
    int code;
    if (take_pending(display, code)) return code;
    if (!codes_.empty()) {
      code = codes_.front();
      codes_.pop_front();
      return code;
    }
    decode(true);
    if (!codes_.empty()) continue;
    // Checked only after decode, so keys already received are delivered before -1.
    if (ended_ || pending_signal() != 0) return -1;
    fill(-1);
  }
}

void Keyboard::save_unread(Display& display) {
  decode(false);
  if (!bytes_.empty()) {
    // What is left is a key cut off at the end of the call: taken as it stands.
    const bool was_ended = ended_;
    // Makes decode treat the partial key as complete; the old value is put back afterwards.
    ended_ = true;
    decode(false);
    ended_ = was_ended;
  }
  DisplayState& state = display.state();
  while (!codes_.empty() && state.pending_key_count < kMaxPendingKeys) {
    // An extended key goes in whole or not at all.
    if (codes_.front() == 0 && (codes_.size() < 2 || state.pending_key_count + 2u > kMaxPendingKeys)) break;
    const int take = codes_.front() == 0 ? 2 : 1;
    for (int i = 0; i < take; ++i) {
      state.pending_keys[state.pending_key_count++] = codes_.front();
      codes_.pop_front();
    }
  }
  // Codes that did not fit in the display are dropped.
  codes_.clear();
}

}  // namespace korvel
