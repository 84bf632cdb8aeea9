// The gauge's loop; see gauge_showing.h.
#include "tools/read/gauge_showing.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <unistd.h>

#include "console/console_helpers.h"
#include "system/signals.h"
#include "tools/read/gauge_bar.h"
#include "tools/read/question_drawing.h"

namespace korvel {
namespace {

using Clock = std::chrono::steady_clock;

// The shortest time between two paints while lines keep coming.
constexpr auto kPaintInterval = std::chrono::milliseconds(20);

int milliseconds_until(Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// The gauge's input: the lines of a descriptor, as they come, into the bar.
class LineFeed {
 public:
  explicit LineFeed(int fd) : fd_(fd) {}

  enum class Result { kLines, kNothing, kEnded, kSignalled };
  // Waits up to `timeout_ms` (-1: no bound) for input and gives every whole line
  // of what one read brings to `bar`. kNothing when the time ran out or a signal
  // that does not end the program (a continue) came first.
  Result read(int timeout_ms, GaugeBar& bar) {
    const int ready = poll_until_signalled(fd_, timeout_ms);
    if (pending_signal() != 0) return Result::kSignalled;
    if (ready == 0) return Result::kNothing;
    char buffer[65536];
    ssize_t n = ready < 0 ? -1 : ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Result::kNothing;
    if (n <= 0) {
      // A last line without its line end counts as well.
      if (!partial_.empty()) bar.take_line(partial_);
      partial_.clear();
      return Result::kEnded;
    }
    for (const char c : std::string_view(buffer, static_cast<std::size_t>(n))) {
      if (c == '\n' || c == '\r') {
        bar.take_line(partial_);
        partial_.clear();
      } else if (partial_.size() < kLongestLine) {
        partial_.push_back(c);
      }
    }
    return Result::kLines;
  }

 private:
  static constexpr std::size_t kLongestLine = 4096;  // the rest of a longer line is passed over
  int fd_;
  std::string partial_;
};

}  // namespace

AskOutcome show_gauge(const ReadRequest& whole, PcConsole& console, Display& display) {
  const GaugeRequest& request = whole.gauge;
  GaugeBar bar(request.width, request.bar.background, request.bar.foreground);
  // The whole bar at first; afterwards the cells that changed.
  const auto draw_bar = [&](bool all) {
    Placement at = request.bar;
    for (const GaugeBar::Run& run : bar.runs()) {
      at.background = run.background;
      at.foreground = run.foreground;
      (all ? draw_cells : draw_changed_cells)(console, display, at, 0, run.cells);
      at.column += static_cast<int>(run.cells.size());
    }
  };
  VideoRegisters registers;
  cursor_off(console, registers);
  draw_bar(true);
  DisplayHost* host = console.display_host();
  LineFeed feed(STDIN_FILENO);
  Clock::time_point last_line = Clock::now();
  for (;;) {
    // Paints what changed and lets go of the display while the input is awaited.
    if (host != nullptr) host->release();
    const Clock::time_point painted = Clock::now();
    bool changed = false;
    LineFeed::Result result;
    for (;;) {
      // Lines that come within the paint interval are taken in before the next paint.
      const int wait = changed                 ? milliseconds_until(painted + kPaintInterval)
                       : whole.timeout_ms < 0 ? -1
                                              : milliseconds_until(last_line + std::chrono::milliseconds(whole.timeout_ms));
      result = feed.read(wait, bar);
      if (result != LineFeed::Result::kLines) break;
      changed = true;
      last_line = Clock::now();
      if (last_line >= painted + kPaintInterval) break;
    }
    if (host != nullptr) host->reacquire();
    if (changed || result == LineFeed::Result::kEnded) draw_bar(false);
    switch (result) {
      case LineFeed::Result::kLines: break;
      case LineFeed::Result::kEnded: return AskOutcome::kShown;
      case LineFeed::Result::kSignalled: return AskOutcome::kSignalled;
      case LineFeed::Result::kNothing:
        // No line in the time --timeout gives ends the gauge as the end of its input would.
        if (!changed && whole.timeout_ms >= 0 &&
            Clock::now() >= last_line + std::chrono::milliseconds(whole.timeout_ms)) {
          return AskOutcome::kShown;
        }
        break;
    }
  }
}

}  // namespace korvel
