// The asking loops; see asking.h.
#include "tools/read/asking.h"

#include <algorithm>
#include <chrono>

#include "console/console_helpers.h"
#include "terminal/terminal_colours.h"
#include "text/cp437.h"
#include "tools/read/key_choice.h"
#include "tools/read/line_field.h"
#include "tools/read/menu_bar.h"

namespace korvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kEscape = 27;

// Reads one whole key, both codes of an extended one, within `timeout_ms` of
// `start` (-1: no bound). False when none came.
bool read_pc_key(PcConsole& console, Clock::time_point start, int timeout_ms, PcKey& key) {
  int wait = -1;
  if (timeout_ms >= 0) {
    const auto left = start + std::chrono::milliseconds(timeout_ms) - Clock::now();
    wait = static_cast<int>(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
  if (!console.wait_for_key(wait)) return false;
  const int first = console.read_key();
  if (first < 0) return false;
  key = {static_cast<std::uint8_t>(first), 0};
  if (first == 0) {
    const int second = console.read_key();
    if (second < 0) return false;
    key.second = static_cast<std::uint8_t>(second);
  }
  return true;
}

// Why no key came.
AskOutcome without_key(const PcConsole& console) {
  return console.interrupted() ? AskOutcome::kSignalled : AskOutcome::kInputEnded;
}

// `cells` at the placement in its colours (the console's colour model, as WRC
// and BX use it).
void draw(PcConsole& console, Display& display, const Placement& at, int row_offset, const std::string& cells) {
  set_background(console, at.background);
  set_foreground(console, at.foreground);
  display.put_cells(at.column, at.row + row_offset, cells, console.text_attribute());
}

AskOutcome ask_key(const KeyRequest& request, PcConsole& console, std::string& answer) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    PcKey key;
    if (!read_pc_key(console, start, request.timeout_ms, key)) {
      if (console.interrupted()) return AskOutcome::kSignalled;
      if (request.timeout_ms < 0) return AskOutcome::kInputEnded;
      if (!request.default_key) return AskOutcome::kTimedOut;
      key = *request.default_key;
    }
    const int position = key_position(request.keys, key);
    if (position > 0) {
      answer = request.index ? std::to_string(position) : key_name(key);
      return AskOutcome::kAnswered;
    }
    if (!key.extended() && key.first == kEscape) return AskOutcome::kCancelled;
  }
}

AskOutcome ask_line(const LineRequest& request, PcConsole& console, Display& display, std::string& answer) {
  LineField field(request.width, request.max, request.default_text, request.hidden);
  DisplayState& state = display.state();
  // The cursor shows where typing goes, even where the script had hidden it.
  if (!state.cursor_visible()) {
    VideoRegisters registers;
    cursor_show(console, registers);
  }
  for (;;) {
    draw(console, display, request.field, 0, field.shown());
    console.console_goto(static_cast<std::uint8_t>(request.field.column + field.cursor_cell()),
                         static_cast<std::uint8_t>(request.field.row));
    PcKey key;
    if (!read_pc_key(console, Clock::now(), -1, key)) return without_key(console);
    switch (field.press(key)) {
      case LineField::Outcome::kEditing: break;
      case LineField::Outcome::kCancelled: return AskOutcome::kCancelled;
      case LineField::Outcome::kAnswered:
        // Every character in its printed form: the answer is one line.
        answer = cp437_to_display_utf8(field.text());
        return AskOutcome::kAnswered;
    }
  }
}

AskOutcome ask_menu(const MenuRequest& request, PcConsole& console, Display& display, std::string& answer) {
  MenuBar bar(request.shown);
  Placement bar_colours = request.items;
  bar_colours.background = request.bar_background;
  bar_colours.foreground = request.bar_foreground;
  const auto draw_item = [&](int number) {
    std::string cells = request.shown[static_cast<std::size_t>(number)];
    cells.resize(request.width, ' ');
    draw(console, display, number == bar.current() ? bar_colours : request.items, number, cells);
  };
  // Without colours (NO_COLOR) every item with a background is shown in reverse
  // video alike: the cursor, on the current item, shows where the bar is.
  // Elsewhere the bar alone does.
  const bool cursor_marks_bar = colour_mode_from_environment() == ColourMode::kNone;
  VideoRegisters registers;
  if (!cursor_marks_bar) {
    cursor_off(console, registers);
  } else if (!display.state().cursor_visible()) {
    cursor_show(console, registers);
  }
  for (int number = 0; number < static_cast<int>(request.shown.size()); ++number) draw_item(number);
  for (;;) {
    if (cursor_marks_bar) {
      console.console_goto(static_cast<std::uint8_t>(request.items.column),
                           static_cast<std::uint8_t>(request.items.row + bar.current()));
    }
    PcKey key;
    if (!read_pc_key(console, Clock::now(), -1, key)) return without_key(console);
    const int was = bar.current();
    const MenuBar::Outcome outcome = bar.press(key);
    if (outcome == MenuBar::Outcome::kCancelled) return AskOutcome::kCancelled;
    if (outcome == MenuBar::Outcome::kChosen) {
      const auto chosen = static_cast<std::size_t>(bar.current());
      answer = request.index ? std::to_string(chosen + 1) : request.answers[chosen];
      return AskOutcome::kAnswered;
    }
    // Only the rows the bar left and reached are drawn again.
    if (bar.current() != was) {
      draw_item(was);
      draw_item(bar.current());
    }
  }
}

}  // namespace

AskOutcome ask(const ReadRequest& request, PcConsole& console, Display& display, std::string& answer) {
  DisplayState& state = display.state();
  const DisplayState before = state;
  AskOutcome outcome = AskOutcome::kAnswered;
  switch (request.kind) {
    case ReadRequest::Kind::kKey: return ask_key(request.key, console, answer);
    case ReadRequest::Kind::kLine: outcome = ask_line(request.line, console, display, answer); break;
    case ReadRequest::Kind::kMenu: outcome = ask_menu(request.menu, console, display, answer); break;
  }
  // The display was read afresh around every wait: `state` is still the one held.
  state.cursor_column = before.cursor_column;
  state.cursor_row = before.cursor_row;
  state.cursor_start = before.cursor_start;
  state.cursor_end = before.cursor_end;
  return outcome;
}

}  // namespace korvel
