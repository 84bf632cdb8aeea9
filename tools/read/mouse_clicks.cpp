// Clicks and wheel steps from mouse reports; see mouse_clicks.h.
#include "tools/read/mouse_clicks.h"

namespace korvel {
namespace {

// The button number's parts as SGR reports send them: the button in the low two
// bits, then Shift, Meta and Ctrl, motion, and the wheel's buttons from 64.
constexpr int kButtonBits = 0x03, kMotion = 0x20, kWheel = 0x40, kExtraButtons = 0x80;
constexpr int kLeft = 0;

}  // namespace

MouseAction MouseClicks::read(const MouseReport& report) {
  MouseAction action;
  const int button = report.button & kButtonBits;
  if ((report.button & (kMotion | kExtraButtons)) != 0) return action;
  if ((report.button & kWheel) != 0) {
    // Up and down; the wheel's sideways buttons do nothing.
    if (button < 2 && !report.release) {
      action.kind = MouseAction::Kind::kWheel;
      action.steps = button == 0 ? -1 : 1;
    }
    return action;
  }
  if (button != kLeft) return action;
  if (!report.release) {
    pressed_row_ = report.row;
    return action;
  }
  if (pressed_row_ == report.row) {
    action.kind = MouseAction::Kind::kClick;
    action.column = report.column;
    action.row = report.row;
  }
  pressed_row_ = 0;
  return action;
}

}  // namespace korvel
