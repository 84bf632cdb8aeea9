// When the terminal is asked for its cursor and for how long: the bound follows
// the slowest recent round trip, silence needs three misses in a row, and lapses.
#include "machine/cursor_reports.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(CursorReports, TheBoundIsFourTimesTheSlowestRecentRoundTrip) {
  DisplayState state = DisplayState::fresh();
  EXPECT_EQ(cursor_report_bound_ms(state.reports), 200) << "nothing shown yet";
  const struct {
    long long round_trip;
    int bound;
  } answers[] = {{5, 200}, {120, 480}, {30, 480}, {600, 1000}, {2, 1000}, {3, 1000}, {4, 1000}, {1, 200}};
  for (const auto& answer : answers) {
    note_cursor_report_answered(state, answer.round_trip);
    EXPECT_EQ(cursor_report_bound_ms(state.reports), answer.bound) << answer.round_trip;
  }
  note_cursor_report_answered(state, 1'000'000);
  EXPECT_EQ(state.reports.round_trips_ms[0], 0xffff) << "kept within its field";
  EXPECT_EQ(cursor_report_bound_ms(state.reports), 1000);
}

TEST(CursorReports, ThreeMissesInARowMakeSilenceThatLapsesAfterAMinute) {
  DisplayState state = DisplayState::fresh();
  note_cursor_report_missed(state, 1000);
  note_cursor_report_missed(state, 1001);
  note_cursor_report_answered(state, 50);
  note_cursor_report_missed(state, 1002);
  note_cursor_report_missed(state, 1003);
  EXPECT_FALSE(state.terminal_silent) << "an answer between the misses";
  note_cursor_report_missed(state, 1004);
  ASSERT_TRUE(state.terminal_silent);
  EXPECT_EQ(state.reports.silent_since, 1004);
  EXPECT_FALSE(silence_has_lapsed(state, 1004 + 59));
  EXPECT_TRUE(silence_has_lapsed(state, 1004 + 60));
  EXPECT_TRUE(silence_has_lapsed(state, 900)) << "the clock went back";
  // Asked again and missed again: silent for another minute.
  note_cursor_report_missed(state, 1100);
  EXPECT_TRUE(state.terminal_silent);
  EXPECT_FALSE(silence_has_lapsed(state, 1130));
  note_cursor_report_answered(state, 80);
  EXPECT_FALSE(state.terminal_silent);
  EXPECT_EQ(static_cast<int>(state.reports.misses), 0);
}

}  // namespace
}  // namespace korvel
