// Reading a question's keys; see question_input.h.
#include "tools/read/question_input.h"

#include <algorithm>

namespace korvel {

using Clock = std::chrono::steady_clock;

// Waits for a question's next input and sorts it into a key, a mouse action or the reason none
// came. The end time is fixed here, once, so repeated waits share one span; a negative timeout
// means none runs. When no key comes, a signal is reported ahead of a timeout.
FirstKeyTimeout::FirstKeyTimeout(int timeout_ms)
    : end_(Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0))), running_(timeout_ms >= 0) {}

int FirstKeyTimeout::left_ms() const {
  if (!running_) return -1;
  // Rounded up, so that a remaining fraction of a millisecond counts as 1 and not as time run out.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

QuestionInput next_input(PcConsole& console, const FirstKeyTimeout& timeout, Pastes pastes) {
  QuestionInput input;
  int first = -1;
  for (;;) {
    first = -1;
    if (console.wait_for_key(timeout.left_ms())) {
      if (console.take_mouse(input.mouse)) {
        input.kind = QuestionInput::Kind::kMouse;
        return input;
      }
      first = console.read_key();
    }
    // An unwanted paste is dropped and the wait goes on with the time left.
    if (first < 0 || !console.last_key_pasted() || pastes == Pastes::kTaken) break;
    console.drop_paste();
  }
  PcKey key;
  // A first byte of 0 announces an extended key; without its second byte it counts as no key.
  if (first == 0) {
    const int second = console.read_key();
    key.second = static_cast<std::uint8_t>(second);
    if (second < 0) first = -1;
  }
  if (first >= 0) {
    key.first = static_cast<std::uint8_t>(first);
    input.key = typed_key(key, console.last_key_typed());
    input.pasted = console.last_key_pasted();
    return input;
  }
  // Piped keys that run out while the time runs count as no key in time.
  input.kind = console.interrupted()  ? QuestionInput::Kind::kSignalled
               : timeout.running()    ? QuestionInput::Kind::kTimedOut
                                      : QuestionInput::Kind::kInputEnded;
  return input;
}

}  // namespace korvel
