// The session's display as the outer terminal shows it: painted coalesced, only
// what changed and at most so often while output keeps coming, and painted whole
// again at the start, after a stop and on a new size. A terminal smaller than
// 80x25 shows the part around the cursor and says so on its last row.
#pragma once

#include <chrono>
#include <string>

#include "emulator/screen_emulator.h"
#include "session/screen_view.h"
#include "terminal/painter.h"
#include "terminal/terminal.h"

namespace korvel {

class OuterScreen {
 public:
  using Clock = std::chrono::steady_clock;

  // Output is painted at most this often while it keeps coming; an idle inside is
  // painted at once.
  static constexpr auto kPaintInterval = std::chrono::milliseconds(10);

  OuterScreen(Terminal& outer, ScreenEmulator& emulator, PaintStyle style)
      : outer_(outer), emulator_(emulator), painter_(style) {}

  // The part of the screen the outer terminal shows.
  const ScreenView& view() const { return view_; }

  // Something is to be painted that the emulator does not know of as a change.
  void ask() { pending_ = true; }
  bool pending() const { return pending_; }
  // There is something to paint: asked for, or changed on the display.
  bool wanted() const { return pending_ || emulator_.changed(); }
  // Whether painting at `now` keeps to the interval, and when it next does.
  bool due(Clock::time_point now) const { return now - last_paint_ >= kPaintInterval; }
  Clock::time_point next_due() const { return last_paint_ + kPaintInterval; }

  // The whole screen again, in one write, sized to the outer terminal.
  void repaint_everything(Clock::time_point now);
  // Paints what changed, after `before` (bytes that go out in the same write).
  void paint(std::string before, Clock::time_point now);

 private:
  Terminal& outer_;
  ScreenEmulator& emulator_;
  Painter painter_;
  ScreenView view_;
  bool pending_ = false;
  Clock::time_point last_paint_{};
};

}  // namespace korvel
