// Painting the session's display on the outer terminal; see outer_screen.h.
#include "session/outer_screen.h"

#include <string_view>

namespace korvel {
namespace {

// The notice on the last row of a terminal smaller than 80x25: the longest of
// these that fits.
constexpr const char* kClipNotices[] = {
    "korvel-session: this terminal is smaller than 80x25; it shows the part around the cursor",
    "smaller than 80x25: the part around the cursor is shown",
    "smaller than 80x25",
    "<80x25",
};

}  // namespace

void OuterScreen::repaint_everything(Clock::time_point now) {
  int columns = kScreenColumns, rows = kScreenRows;
  outer_.size(columns, rows);
  std::string out = "\x1b[m\x1b[H\x1b[2J";
  int view_rows = rows;
  if ((columns < kScreenColumns || rows < kScreenRows) && rows >= 2) {
    if (rows <= kScreenRows) view_rows = rows - 1;
    for (const char* notice : kClipNotices) {
      if (std::string_view(notice).size() > static_cast<std::size_t>(columns)) continue;
      out += "\x1b[" + std::to_string(rows) + "H\x1b[7m" + notice + "\x1b[m";
      break;
    }
  }
  view_.resize(columns, view_rows);
  painter_.forget_shown();
  pending_ = true;
  paint(std::move(out), now);
}

void OuterScreen::paint(std::string before, Clock::time_point now) {
  std::string out = std::move(before);
  Display& display = emulator_.display();
  if (view_.whole()) {
    painter_.paint(display, view_.columns(), view_.rows(), out);
  } else {
    // A view that moved shows other cells in every place.
    if (view_.follow(display.state())) painter_.forget_shown();
    Display shown;
    view_.show(display, shown);
    painter_.paint(shown, view_.columns(), view_.rows(), out);
    display.forget_paint_events();
  }
  if (!out.empty()) outer_.write_all(out);
  emulator_.clear_changed();
  pending_ = false;
  last_paint_ = now;
}

}  // namespace korvel
