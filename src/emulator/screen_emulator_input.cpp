// The emulator's input side: keys, pastes, mouse and focus events from the outer
// terminal, encoded by libvterm for the modes the programs inside have set, as
// xterm would send them; see screen_emulator.h.
#include <vterm.h>

#include "emulator/screen_emulator.h"

namespace korvel {
namespace {

// The xterm modifier bits (1 Shift, 2 Alt, 4 Ctrl, 8 Meta) as libvterm's.
VTermModifier modifiers_of(int xterm) {
  int mod = VTERM_MOD_NONE;
  if (xterm & 1) mod |= VTERM_MOD_SHIFT;
  if (xterm & (2 | 8)) mod |= VTERM_MOD_ALT;
  if (xterm & 4) mod |= VTERM_MOD_CTRL;
  return static_cast<VTermModifier>(mod);
}

VTermKey vterm_key_of(KeyName name) {
  const auto n = static_cast<int>(name);
  if (name >= KeyName::kF1 && name <= KeyName::kF12) {
    return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n - static_cast<int>(KeyName::kF1) + 1));
  }
  if (name >= KeyName::kKeypad0 && name <= KeyName::kKeypad9) {
    return static_cast<VTermKey>(VTERM_KEY_KP_0 + n - static_cast<int>(KeyName::kKeypad0));
  }
  switch (name) {
    case KeyName::kUp: return VTERM_KEY_UP;
    case KeyName::kDown: return VTERM_KEY_DOWN;
    case KeyName::kLeft: return VTERM_KEY_LEFT;
    case KeyName::kRight: return VTERM_KEY_RIGHT;
    case KeyName::kHome: return VTERM_KEY_HOME;
    case KeyName::kEnd: return VTERM_KEY_END;
    case KeyName::kPageUp: return VTERM_KEY_PAGEUP;
    case KeyName::kPageDown: return VTERM_KEY_PAGEDOWN;
    case KeyName::kInsert: return VTERM_KEY_INS;
    case KeyName::kDelete: return VTERM_KEY_DEL;
    case KeyName::kEnter: return VTERM_KEY_ENTER;
    case KeyName::kTab: return VTERM_KEY_TAB;
    case KeyName::kBackspace: return VTERM_KEY_BACKSPACE;
    case KeyName::kEscape: return VTERM_KEY_ESCAPE;
    case KeyName::kKeypadMultiply: return VTERM_KEY_KP_MULT;
    case KeyName::kKeypadPlus: return VTERM_KEY_KP_PLUS;
    case KeyName::kKeypadComma: return VTERM_KEY_KP_COMMA;
    case KeyName::kKeypadMinus: return VTERM_KEY_KP_MINUS;
    case KeyName::kKeypadPeriod: return VTERM_KEY_KP_PERIOD;
    case KeyName::kKeypadDivide: return VTERM_KEY_KP_DIVIDE;
    case KeyName::kKeypadEnter: return VTERM_KEY_KP_ENTER;
    case KeyName::kKeypadEqual: return VTERM_KEY_KP_EQUAL;
    default: return VTERM_KEY_NONE;
  }
}

}  // namespace

ScreenEmulator::InputModes ScreenEmulator::input_modes() {
  // libvterm keeps bracketed paste and focus reporting to itself: its own encoder,
  // asked to start a paste or report focus, says whether the inside wants them
  // (what it writes for the asking is taken back).
  const std::size_t before = answers_.size();
  InputModes modes;
  modes.mouse = mouse_mode_;
  vterm_keyboard_start_paste(terminal_);
  modes.paste = answers_.size() > before;
  answers_.resize(before);
  vterm_state_focus_in(state_);
  modes.focus = answers_.size() > before;
  answers_.resize(before);
  return modes;
}

void ScreenEmulator::send_key(const DecodedKey& key) {
  const VTermModifier mod = modifiers_of(key.modifiers);
  if (key.name != KeyName::kNone) {
    vterm_keyboard_key(terminal_, vterm_key_of(key.name), mod);
  } else if (key.raw) {
    answers_.push_back(static_cast<char>(key.character));
  } else {
    vterm_keyboard_unichar(terminal_, static_cast<std::uint32_t>(key.character), mod);
  }
}

void ScreenEmulator::start_paste() { vterm_keyboard_start_paste(terminal_); }
void ScreenEmulator::end_paste() { vterm_keyboard_end_paste(terminal_); }
void ScreenEmulator::send_raw(std::string_view bytes) { answers_.append(bytes); }

void ScreenEmulator::send_focus(bool in) {
  if (in) {
    vterm_state_focus_in(state_);
  } else {
    vterm_state_focus_out(state_);
  }
}

// An SGR report's button number: the low two bits the button (or, with 64, the
// wheel), 4 Shift, 8 Alt, 16 Ctrl, 32 motion.
// libvterm reports the mouse in the X10 encoding even to an inside that asked for
// no reports at all: such events are dropped.
void ScreenEmulator::send_mouse(const MouseReport& report, int column, int row) {
  if (mouse_mode_ == 0) return;
  int modifiers = 0;
  if (report.button & 4) modifiers |= 1;
  if (report.button & 8) modifiers |= 2;
  if (report.button & 16) modifiers |= 4;
  const VTermModifier mod = modifiers_of(modifiers);
  vterm_mouse_move(terminal_, row, column, mod);
  if (report.button & 32 || report.button >= 128) return;
  const int low = report.button & 3;
  if (report.button & 64) {
    if (!report.release) vterm_mouse_button(terminal_, 4 + low, true, mod);
    return;
  }
  if (low < 3) vterm_mouse_button(terminal_, low + 1, !report.release, mod);
}

}  // namespace korvel
