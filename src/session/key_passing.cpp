// Passing the outer terminal's keys in and following the inside's input modes;
// see key_passing.h.
#include "session/key_passing.h"

#include <cerrno>
#include <unistd.h>

namespace korvel {
namespace {

// How long the rest of a key begun with Escape may take to arrive.
constexpr auto kKeyBound = std::chrono::milliseconds(25);
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The outer terminal's mouse mode for the inside's: clicks, drags, all motion.
std::string mouse_mode(int mouse) { return std::to_string(mouse == 1 ? 1000 : 1000 + mouse); }

// The SGR encoding is on before reports start and until they have stopped, so
// that none comes in the X10 encoding meanwhile.
std::string entering(const ScreenEmulator::InputModes& modes) {
  std::string out = "\x1b=";
  if (modes.paste) out += "\x1b[?2004h";
  if (modes.focus) out += "\x1b[?1004h";
  if (modes.mouse > 0) out += "\x1b[?1006h\x1b[?" + mouse_mode(modes.mouse) + "h";
  return out;
}

std::string leaving(const ScreenEmulator::InputModes& modes) {
  std::string out;
  if (modes.mouse > 0) out += "\x1b[?" + mouse_mode(modes.mouse) + "l\x1b[?1006l";
  if (modes.focus) out += "\x1b[?1004l";
  if (modes.paste) out += "\x1b[?2004l";
  return out + "\x1b>";
}

}  // namespace

void KeyPassing::take_keys(std::string_view bytes, Clock::time_point now) {
  outer_keys_.append(bytes);
  pass_keys_in(false, now);
}

// The outer terminal's keys, decoded once, go in encoded for the inside's modes;
// a paste goes in as it came, between libvterm's paste brackets. A key begun but
// not ended gets a short bound for the rest. Typed keys are never dropped.
void KeyPassing::pass_keys_in(bool complete, Clock::time_point now) {
  key_deadline_ = Clock::time_point::max();
  while (!outer_keys_.empty()) {
    if (in_paste_) {
      bool ended = false;
      emulator_.send_raw(outer_keys_.take_raw_until(kPasteEnd, ended));
      if (!ended) break;
      in_paste_ = false;
      emulator_.end_paste();
      continue;
    }
    DecodedKey key;
    if (!outer_keys_.next(complete, key)) {
      key_deadline_ = now + kKeyBound;
      break;
    }
    pass_key_in(key);
  }
  std::string& typed = emulator_.answers();
  if (typed.empty()) return;
  keys_ += typed;
  typed.clear();
  write_to_inside();
}

void KeyPassing::pass_key_in(const DecodedKey& key) {
  switch (key.report) {
    case TerminalReport::kPasteStart:
      in_paste_ = true;
      emulator_.start_paste();
      return;
    case TerminalReport::kFocusIn:
    case TerminalReport::kFocusOut:
      emulator_.send_focus(key.report == TerminalReport::kFocusIn);
      return;
    case TerminalReport::kMouse: {
      // Only events on the screen's cells reach the inside (not on the notice, not
      // beyond the 80x25 screen on a larger terminal).
      int column, row;
      if (view_.screen_cell(key.mouse.column - 1, key.mouse.row - 1, column, row)) {
        emulator_.send_mouse(key.mouse, column, row);
      }
      return;
    }
    case TerminalReport::kPasteEnd:
    case TerminalReport::kNone:
      break;
  }
  if (key.kind == DecodedKey::Kind::kKey) emulator_.send_key(key);
}

void KeyPassing::answer_emulator() {
  std::string& answers = emulator_.answers();
  if (answers.empty()) return;
  if (wants_keys()) keys_ += answers;
  answers.clear();
  write_to_inside();
}

void KeyPassing::write_to_inside() {
  while (!keys_.empty()) {
    const ssize_t n = write(inside_, keys_.data(), keys_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // full: the rest when the inside reads
    keys_.erase(0, static_cast<std::size_t>(n));
  }
}

void KeyPassing::follow_input_modes() {
  if (outer_modes_known_ && !emulator_.input_modes_changed()) return;
  emulator_.clear_input_modes_changed();
  const ScreenEmulator::InputModes modes = emulator_.input_modes();
  if (outer_modes_known_ && modes == outer_modes_) return;
  std::string change = outer_modes_known_ ? leaving(outer_modes_) : std::string();
  change += entering(modes);
  outer_.write_all(change);
  outer_.set_mode_sequences(entering(modes), leaving(modes));
  outer_modes_ = modes;
  outer_modes_known_ = true;
}

}  // namespace korvel
