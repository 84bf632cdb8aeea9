// Mouse reports as a question sees them: a left click pressed and let go on one
// row, the wheel's steps, and everything else doing nothing.
#include "tools/read/mouse_clicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

// Feeds short runs of reports to a MouseClicks and checks the action that the last one gives. Two
// helpers build the reports, differing in the release flag alone, and the table pairs each run
// with the kind, position and steps expected.
MouseReport press(int button, int column, int row) { return {button, column, row, false}; }
MouseReport release(int button, int column, int row) { return {button, column, row, true}; }

TEST(MouseClicks, ReportsBecomeClicksAndWheelSteps) {
  using Kind = MouseAction::Kind;
  // The button numbers are sums of bits: 65 is the wheel's 64 and a low part of 1, a step down,
  // while 66 has a low part of 2 and gives nothing. 16 leaves the low two bits at 0, so it still
  // reads as the left button.
  const struct {
    const char* what;
    std::vector<MouseReport> reports;
    Kind kind;  // of the last report's action
    int column, row, steps;
  } cases[] = {
      {"a left click", {press(0, 31, 12), release(0, 31, 12)}, Kind::kClick, 31, 12, 0},
      {"let go further along the row", {press(0, 31, 12), release(0, 35, 12)}, Kind::kClick, 35, 12, 0},
      {"the press alone", {press(0, 31, 12)}, Kind::kNone, 0, 0, 0},
      {"dragged to another row", {press(0, 31, 12), release(0, 31, 13)}, Kind::kNone, 0, 0, 0},
      {"a release without a press", {release(0, 31, 12)}, Kind::kNone, 0, 0, 0},
      {"the right button", {press(2, 31, 12), release(2, 31, 12)}, Kind::kNone, 0, 0, 0},
      {"the middle button", {press(1, 31, 12), release(1, 31, 12)}, Kind::kNone, 0, 0, 0},
      {"with Ctrl, still a click", {press(16, 31, 12), release(16, 31, 12)}, Kind::kClick, 31, 12, 0},
      {"motion with the button down", {press(0, 31, 12), press(32, 31, 12)}, Kind::kNone, 0, 0, 0},
      {"the wheel up", {press(64, 5, 5)}, Kind::kWheel, 0, 0, -1},
      {"the wheel down", {press(65, 5, 5)}, Kind::kWheel, 0, 0, 1},
      {"the wheel sideways", {press(66, 5, 5)}, Kind::kNone, 0, 0, 0},
      {"an extra button", {press(128, 5, 5), release(128, 5, 5)}, Kind::kNone, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // A new reader for each case, because it remembers the row of a press between reports.
    MouseClicks clicks;
    MouseAction action;
    for (const MouseReport& report : c.reports) action = clicks.read(report);
    EXPECT_EQ(action.kind, c.kind) << c.what;
    // Column and row stay 0 unless the action is a click.
    EXPECT_EQ(action.column, c.column) << c.what;
    EXPECT_EQ(action.row, c.row) << c.what;
    EXPECT_EQ(action.steps, c.steps) << c.what;
  }
}

}  // namespace
}  // namespace korvel
