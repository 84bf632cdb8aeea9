// The view's loop; see view_showing.h.
#include "tools/read/view_showing.h"

#include <algorithm>
#include <utility>

#include "console/console_helpers.h"
#include "tools/read/line_field.h"
#include "tools/read/mouse_clicks.h"
#include "tools/read/question_drawing.h"
#include "tools/read/question_input.h"
#include "tools/read/text_pager.h"

namespace korvel {
namespace {

// Runs the interactive view: it draws the window, then waits for input, lets the pager move and
// redraws, until an ending key or an end without a key gives the outcome. A search nests a second
// loop that borrows the bottom row for typing. Both loops share one timeout, and the outer one
// hides the cursor again and draws over the prompt afterwards.
constexpr int kWheelLines = 3;  // lines a step of the wheel scrolls

// The text to find, typed on the window's last row after a "/", edited as in a
// line field. True with `text` (CP437) on Enter; false on Escape, or with
// `ended` when the view is to end.
bool ask_text_to_find(const ViewRequest& request, PcConsole& console, Display& display, FirstKeyTimeout& timeout,
                      std::string& text, bool& ended, AskOutcome& outcome) {
  const int width = request.right - request.left + 1;
  // The "/" takes the first cell, so the field gets one less; the max keeps one cell for it in a
  // window one column wide.
  LineField field(std::max(width - 1, 1), 255, {}, false);
  const Placement prompt{request.left, request.bottom, request.background, request.foreground};
  VideoRegisters registers;
  cursor_show(console, registers);
  for (;;) {
    std::string cells(1, '/');
    cells += field.shown();
    cells.resize(static_cast<std::size_t>(width));
    draw_cells(console, display, prompt, 0, cells);
    console.console_goto(static_cast<std::uint8_t>(std::min(request.left + 1 + field.cursor_cell(), request.right)),
                         static_cast<std::uint8_t>(request.bottom));
    const QuestionInput input = next_input(console, timeout, Pastes::kTaken);
    if (input.kind == QuestionInput::Kind::kMouse) continue;
    if (input.kind != QuestionInput::Kind::kKey) {
      // Set together with the outcome, which the caller reads only when `ended` is true. It also
      // tells this false from the one for Escape.
      ended = true;
      outcome = without_key(input.kind, AskOutcome::kShown);
      return false;
    }
    if (input.pasted) {
      paste_into(console, field, input.key);
      continue;
    }
    switch (field.press(input.key)) {
      case LineField::Outcome::kEditing: break;
      case LineField::Outcome::kCancelled: return false;
      case LineField::Outcome::kAnswered:
        // The pager's lines are CP437, so the typed characters become the codes the screen shows
        // before they are searched for. They are appended, so `text` has to come in empty.
        for (const char32_t c : field.text()) text.push_back(static_cast<char>(shown_code(c)));
        return true;
    }
  }
}

}  // namespace

AskOutcome show_view(ReadRequest& whole, PcConsole& console, Display& display) {
  ViewRequest& request = whole.view;
  const int height = request.bottom - request.top + 1;
  // The request's text is moved away here; only its bounds and colours are read below.
  TextPager pager(std::move(request.text), request.right - request.left + 1, height);
  const Placement window{request.left, request.top, request.background, request.foreground};
  // Text found stands in reverse colours.
  Placement found = window;
  // Only the low three bits of the foreground become the background: 14 on 1 turns into 1 on 6.
  found.background = static_cast<std::uint8_t>(request.foreground & 7);
  found.foreground = request.background;
  // The whole window at first; afterwards the cells that changed.
  const auto draw_window = [&](bool all) {
    const auto draw = all ? draw_cells : draw_changed_cells;
    for (int row = 0; row < height; ++row) {
      const std::string cells = pager.row(row);
      int first, count;
      pager.found_cells(row, first, count);
      const auto part = [&](const Placement& colours, int from, int length) {
        Placement at = colours;
        at.column = request.left + from;
        draw(console, display, at, row, cells.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
      };
      // The row is cut into runs that cover each cell once: with 20 cells, `first` 14 and `count`
      // 6, that is 14 plain, 6 reversed and 0 plain.
      part(window, 0, count == 0 ? static_cast<int>(cells.size()) : first);
      if (count == 0) continue;
      part(found, first, count);
      part(window, first + count, static_cast<int>(cells.size()) - first - count);
    }
  };
  VideoRegisters registers;
  cursor_off(console, registers);
  console.ask_for_mouse(true);
  draw_window(true);
  FirstKeyTimeout timeout(whole.timeout_ms);
  MouseClicks clicks;
  for (;;) {
    const QuestionInput input = next_input(console, timeout);
    if (input.kind == QuestionInput::Kind::kMouse) {
      // Mouse input of any kind stops the timeout, though only the wheel scrolls.
      timeout.stop();
      const MouseAction action = clicks.read(input.mouse);
      if (action.kind != MouseAction::Kind::kWheel) continue;
      pager.scroll(action.steps * kWheelLines);
    } else if (input.kind != QuestionInput::Kind::kKey) {
      return without_key(input.kind, AskOutcome::kShown);
    } else {
      timeout.stop();
      const TextPager::Outcome outcome = pager.press(input.key.key);
      if (outcome == TextPager::Outcome::kEnded) return AskOutcome::kShown;
      if (outcome == TextPager::Outcome::kFind) {
        std::string text;
        bool ended = false;
        AskOutcome end;
        // find() runs only after Enter, so Escape does not ring the bell. Enter on an empty field
        // passes an empty text, which repeats the last search.
        if (ask_text_to_find(request, console, display, timeout, text, ended, end) && !pager.find(text)) {
          display.ring_bell();
        }
        if (ended) return end;
        cursor_off(console, registers);
      }
    }
    // Also reached after a cancelled search, to put the text back over the prompt's row.
    draw_window(false);
  }
}

}  // namespace korvel
