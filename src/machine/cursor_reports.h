// When a call asks the terminal where its cursor is, and how long it waits: the
// bound follows the round trips the terminal has shown, a terminal is taken as
// silent only after several reports in a row got no answer at all, and a silent
// one is asked again after a while. What the terminal showed is kept in the
// display (see ReportHistory), so that every call on it knows.
#pragma once

#include <cstdint>

#include "display/display.h"

namespace korvel {

// The least a terminal is given to answer, and the most.
inline constexpr int kLeastCursorReportBoundMs = 200;
inline constexpr int kMostCursorReportBoundMs = 1000;
// How long after a report went unanswered its answer is still waited for, before
// the call ends or lets a child program read the terminal.
inline constexpr int kLateCursorReportBoundMs = 1000;
// Reports in a row without any answer after which the terminal is taken as silent.
inline constexpr int kMissesForSilence = 3;
// How long a silent terminal is left unasked.
inline constexpr std::int64_t kSilenceSeconds = 60;

// Four times the slowest of the latest round trips, within the least and the most.
int cursor_report_bound_ms(const ReportHistory& reports);
// A terminal taken as silent is asked again once the silence has lasted its time
// (or the clock went back); `now` is the system's clock in seconds.
bool silence_has_lapsed(const DisplayState& state, std::int64_t now);
// The terminal answered after `round_trip_ms`: it is not silent.
void note_cursor_report_answered(DisplayState& state, long long round_trip_ms);
// The terminal gave no answer at all, in time or late.
void note_cursor_report_missed(DisplayState& state, std::int64_t now);

}  // namespace korvel
