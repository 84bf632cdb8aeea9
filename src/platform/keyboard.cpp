// Reading keys; see keyboard.h.
#include "platform/keyboard.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace korvel {

bool Keyboard::take_pending(Display& display) {
  DisplayState& state = display.state();
  if (state.pending_key_count == 0) return false;
  codes_.push_back(state.pending_keys[0]);
  for (std::size_t i = 1; i < state.pending_key_count; ++i) state.pending_keys[i - 1] = state.pending_keys[i];
  --state.pending_key_count;
  return true;
}

void Keyboard::fill(int timeout_ms) {
  if (ended_ || fd_ < 0) {
    ended_ = true;
    return;
  }
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return;
  unsigned char buffer[256];
  const ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n <= 0) {
    if (n == 0 || errno != EINTR) ended_ = true;
    return;
  }
  for (ssize_t i = 0; i < n; ++i) {
    unsigned char c = buffer[i];
    if (c == 10) c = 13;
    if (c == 127) c = 8;
    codes_.push_back(c);
  }
}

bool Keyboard::key_pressed(Display& display) {
  if (!codes_.empty() || take_pending(display)) return true;
  fill(0);
  return !codes_.empty();
}

int Keyboard::read_key(Display& display) {
  while (codes_.empty() && !take_pending(display)) {
    if (ended_) return -1;
    fill(-1);
  }
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

}  // namespace korvel
