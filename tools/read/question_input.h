// What a question reads while it waits: the next key or, where it asked for the
// mouse, mouse report, within the time it waits for its first key (--timeout), or
// why none came. Every kind reads through it,
// so a timeout means the same for each: the time runs from the start until the
// question takes a key, and a kind answers what Enter would answer at the start
// where a start was given.
#pragma once

#include <chrono>

#include "console/pc_console.h"
#include "tools/read/typed_text.h"

namespace korvel {

class FirstKeyTimeout {
 public:
  // `timeout_ms` -1: no bound.
  explicit FirstKeyTimeout(int timeout_ms);
  // The question took a key: the time runs no more.
  void stop() { running_ = false; }
  bool running() const { return running_; }
  // What is left of the time, in milliseconds, for the next wait; -1 without a
  // bound.
  int left_ms() const;

 private:
  std::chrono::steady_clock::time_point end_;
  bool running_;
};

struct QuestionInput {
  enum class Kind {
    kKey,         // `key` holds it
    kMouse,       // `mouse` holds it
    kTimedOut,    // no key in time: the time ran out, or piped keys ran out first
    kInputEnded,  // no key will ever come
    kSignalled,   // a signal asked the program to end
  };
  Kind kind = Kind::kKey;
  TypedKey key;
  bool pasted = false;  // the key came in a paste
  MouseReport mouse;
};

// What a question does with a paste: a question with a text field takes it as
// text; one without passes over the whole paste, which answers nothing and
// counts as no key.
enum class Pastes { kPassedOver, kTaken };

// Reads one whole key (both codes of an extended one) or a mouse report, waiting
// at most what is left of `timeout`.
QuestionInput next_input(PcConsole& console, const FirstKeyTimeout& timeout, Pastes pastes = Pastes::kPassedOver);

// A pasted key goes into `field` (a LineField or FormFields) as text; where the
// paste's text for the field ends, the rest of the paste is dropped, so that none
// of it is typed anywhere.
template <typename Field>
void paste_into(PcConsole& console, Field& field, const TypedKey& key) {
  if (field.take_pasted(key)) console.drop_paste();
}

}  // namespace korvel
