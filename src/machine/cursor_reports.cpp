// When the terminal is asked for its cursor, and for how long; see cursor_reports.h.
#include "machine/cursor_reports.h"

#include <algorithm>

namespace korvel {

// The display state's record of answers and misses yields the wait bound and the silence flag. A
// slowest trip of 30 ms gives 200, 120 gives 480 and 600 gives 1000.
int cursor_report_bound_ms(const ReportHistory& reports) {
  const int slowest = *std::max_element(reports.round_trips_ms.begin(), reports.round_trips_ms.end());
  return std::clamp(4 * slowest, kLeastCursorReportBoundMs, kMostCursorReportBoundMs);
}

bool silence_has_lapsed(const DisplayState& state, std::int64_t now) {
  const std::int64_t since = state.reports.silent_since;
  return now < since || now - since >= kSilenceSeconds;
}

void note_cursor_report_answered(DisplayState& state, long long round_trip_ms) {
  auto& trips = state.reports.round_trips_ms;
  // Copying from the back keeps the overlapping move intact; the oldest trip drops out.
  std::copy_backward(trips.begin(), trips.end() - 1, trips.end());
  trips[0] = static_cast<std::uint16_t>(std::clamp<long long>(round_trip_ms, 1, 0xffff));
  state.reports.misses = 0;
  state.reports.silent_since = 0;
  state.terminal_silent = false;
}

void note_cursor_report_missed(DisplayState& state, std::int64_t now) {
  // Stopping at 255 keeps the count from wrapping to 0, below the silence threshold.
  if (state.reports.misses < 0xff) ++state.reports.misses;
  if (state.reports.misses < kMissesForSilence) return;
  state.terminal_silent = true;
  // Only an answer resets the misses, so one more miss after a lapse renews the silence.
  state.reports.silent_since = now;
}

}  // namespace korvel
