// The asking loops; see asking.h.
#include "tools/read/asking.h"

#include <algorithm>

#include "console/console_helpers.h"
#include "terminal/terminal_colours.h"
#include "tools/read/check_list.h"
#include "tools/read/form_asking.h"
#include "tools/read/gauge_showing.h"
#include "tools/read/key_choice.h"
#include "tools/read/line_field.h"
#include "tools/read/menu_bar.h"
#include "tools/read/mouse_clicks.h"
#include "tools/read/question_drawing.h"
#include "tools/read/question_input.h"
#include "tools/read/view_showing.h"

namespace korvel {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr PcKey kEnterKey{13, 0};

// The next key or mouse report for a question that answers what Enter would
// answer at the start when no key comes in time and it was given a start
// (`has_start`): the time running out is an Enter then. The time stops at the
// first key or report. False, with `outcome`, when the question ends without one.
bool next_answerable(PcConsole& console, FirstKeyTimeout& timeout, bool has_start, QuestionInput& input,
                     AskOutcome& outcome, Pastes pastes = Pastes::kPassedOver) {
  input = next_input(console, timeout, pastes);
  if (input.kind == QuestionInput::Kind::kTimedOut && has_start) {
    input.kind = QuestionInput::Kind::kKey;
    input.key = typed_key(kEnterKey);
  }
  if (input.kind == QuestionInput::Kind::kKey || input.kind == QuestionInput::Kind::kMouse) {
    timeout.stop();
    return true;
  }
  outcome = without_key(input.kind, AskOutcome::kTimedOut);
  return false;
}

// The item under a click on items one a row from `at`, each `width` cells wide;
// -1 outside them.
int item_clicked(const MouseAction& action, const Placement& at, int width, int count) {
  if (action.kind != MouseAction::Kind::kClick) return -1;
  const int item = action.row - at.row;
  const bool inside = action.column >= at.column && action.column < at.column + width && item >= 0 && item < count;
  return inside ? item : -1;
}

AskOutcome ask_key(const ReadRequest& whole, PcConsole& console, std::string& answer) {
  const KeyRequest& request = whole.key;
  // Keys that are not among KEYS are passed over: the time runs on until one
  // answers.
  const FirstKeyTimeout timeout(whole.timeout_ms);
  for (;;) {
    const QuestionInput input = next_input(console, timeout);
    TypedKey typed = input.key;
    if (input.kind == QuestionInput::Kind::kTimedOut && request.default_key) {
      typed = *request.default_key;
    } else if (input.kind != QuestionInput::Kind::kKey) {
      return without_key(input.kind, AskOutcome::kTimedOut);
    }
    const int position = key_position(request.keys, typed);
    if (position > 0) {
      answer = (request.index ? std::to_string(position) : key_answer(typed)) + "\n";
      return AskOutcome::kAnswered;
    }
    if (!typed.key.extended() && typed.key.first == kEscape) return AskOutcome::kCancelled;
  }
}

AskOutcome ask_line(const ReadRequest& whole, PcConsole& console, Display& display, std::string& answer) {
  const LineRequest& request = whole.line;
  LineField field(request.width, request.max, request.default_text, request.hidden);
  DisplayState& state = display.state();
  // The cursor shows where typing goes, even where the script had hidden it.
  if (!state.cursor_visible()) {
    VideoRegisters registers;
    cursor_show(console, registers);
  }
  FirstKeyTimeout timeout(whole.timeout_ms);
  // The whole field at first; after a key the cells it changed.
  draw_cells(console, display, request.field, 0, field.shown());
  for (;;) {
    draw_changed_cells(console, display, request.field, 0, field.shown());
    console.console_goto(static_cast<std::uint8_t>(request.field.column + field.cursor_cell()),
                         static_cast<std::uint8_t>(request.field.row));
    QuestionInput input;
    AskOutcome outcome;
    if (!next_answerable(console, timeout, request.has_default, input, outcome, Pastes::kTaken)) return outcome;
    if (input.pasted) {
      paste_into(console, field, input.key);
      continue;
    }
    switch (field.press(input.key)) {
      case LineField::Outcome::kEditing: break;
      case LineField::Outcome::kCancelled: return AskOutcome::kCancelled;
      case LineField::Outcome::kAnswered:
        answer = typed_utf8(field.text()) + "\n";
        return AskOutcome::kAnswered;
    }
  }
}

// What a key, a click or the wheel did to a menu or a check list.
enum class ItemStep { kGoOn, kTurned, kAnswered, kCancelled };

ItemStep step_of(MenuBar::Outcome outcome) {
  switch (outcome) {
    case MenuBar::Outcome::kChosen: return ItemStep::kAnswered;
    case MenuBar::Outcome::kCancelled: return ItemStep::kCancelled;
    case MenuBar::Outcome::kChoosing: break;
  }
  return ItemStep::kGoOn;
}

ItemStep step_of(CheckList::Outcome outcome) {
  switch (outcome) {
    case CheckList::Outcome::kMarked: return ItemStep::kTurned;
    case CheckList::Outcome::kAnswered: return ItemStep::kAnswered;
    case CheckList::Outcome::kCancelled: return ItemStep::kCancelled;
    case CheckList::Outcome::kChoosing: break;
  }
  return ItemStep::kGoOn;
}

// What a menu and a check list share: the items one a row, `mark_width` cells of
// a mark before each text, the current one in the bar's colours; keys, clicks
// and the wheel given to `choice` (a MenuBar or a CheckList); only the rows that
// changed drawn again. `cells(n)` is row n without its padding; once answered,
// `answer` is filled from `choice`.
template <typename Choice, typename Cells, typename Answer>
AskOutcome ask_items(const ReadRequest& whole, PcConsole& console, Display& display, Choice& choice, int mark_width,
                     bool has_start, Cells cells, Answer answer) {
  const MenuRequest& request = whole.menu;
  Placement bar_colours = request.items;
  bar_colours.background = request.bar_background;
  bar_colours.foreground = request.bar_foreground;
  const int width = mark_width + static_cast<int>(request.width);
  const auto draw_item = [&](int number) {
    std::string row = cells(number);
    row.resize(static_cast<std::size_t>(width), ' ');
    draw_cells(console, display, number == choice.current() ? bar_colours : request.items, number, row);
  };
  // Without colours (NO_COLOR) every item with a background is shown in reverse
  // video alike: the cursor, on the current item (on its mark, if any), shows
  // where the bar is. Elsewhere the bar alone does.
  const bool cursor_marks_bar = colour_mode_from_environment() == ColourMode::kNone;
  VideoRegisters registers;
  if (!cursor_marks_bar) {
    cursor_off(console, registers);
  } else if (!display.state().cursor_visible()) {
    cursor_show(console, registers);
  }
  // The mouse is asked for with the first picture.
  console.ask_for_mouse(true);
  const int count = static_cast<int>(request.shown.size());
  for (int number = 0; number < count; ++number) draw_item(number);
  FirstKeyTimeout timeout(whole.timeout_ms);
  MouseClicks clicks;
  for (;;) {
    if (cursor_marks_bar) {
      console.console_goto(static_cast<std::uint8_t>(request.items.column + (mark_width > 0 ? 1 : 0)),
                           static_cast<std::uint8_t>(request.items.row + choice.current()));
    }
    QuestionInput input;
    AskOutcome outcome;
    if (!next_answerable(console, timeout, has_start, input, outcome)) return outcome;
    const int was = choice.current();
    ItemStep step = ItemStep::kGoOn;
    if (input.kind == QuestionInput::Kind::kKey) {
      step = step_of(choice.press(input.key.key));
    } else if (const MouseAction action = clicks.read(input.mouse); action.kind == MouseAction::Kind::kWheel) {
      choice.scroll(action.steps);
    } else if (const int item = item_clicked(action, request.items, width, count); item >= 0) {
      step = step_of(choice.click(item));
    }
    if (step == ItemStep::kCancelled) return AskOutcome::kCancelled;
    if (step == ItemStep::kAnswered) {
      answer();
      return AskOutcome::kAnswered;
    }
    // Only the rows the bar left and reached, or the one whose mark turned, are
    // drawn again.
    if (choice.current() != was) draw_item(was);
    if (choice.current() != was || step == ItemStep::kTurned) draw_item(choice.current());
  }
}

// The item's answer: its text as given, or with --index its number.
std::string item_answer(const MenuRequest& request, int item) {
  const auto number = static_cast<std::size_t>(item);
  return (request.index ? std::to_string(number + 1) : request.answers[number]) + "\n";
}

AskOutcome ask_menu(const ReadRequest& whole, PcConsole& console, Display& display, std::string& answer) {
  const MenuRequest& request = whole.menu;
  MenuBar bar(request.shown, static_cast<int>(request.start));
  return ask_items(
      whole, console, display, bar, 0, request.has_default,
      [&request](int number) { return request.shown[static_cast<std::size_t>(number)]; },
      [&] { answer = item_answer(request, bar.current()); });
}

AskOutcome ask_check_list(const ReadRequest& whole, PcConsole& console, Display& display, std::string& answer) {
  const MenuRequest& request = whole.menu;
  CheckList list(request.shown, request.on, static_cast<int>(request.start));
  // What Enter answers at the start is a start where some mark is on.
  const bool has_start = std::find(request.on.begin(), request.on.end(), true) != request.on.end();
  return ask_items(
      whole, console, display, list, kCheckMarkWidth, has_start,
      [&](int number) { return check_mark(list.marked(number)) + request.shown[static_cast<std::size_t>(number)]; },
      [&] {
        for (const int item : list.answers()) answer += item_answer(request, item);
      });
}

}  // namespace

AskOutcome without_key(QuestionInput::Kind kind, AskOutcome timed_out) {
  switch (kind) {
    case QuestionInput::Kind::kTimedOut: return timed_out;
    case QuestionInput::Kind::kSignalled: return AskOutcome::kSignalled;
    case QuestionInput::Kind::kKey:
    case QuestionInput::Kind::kMouse:
    case QuestionInput::Kind::kInputEnded: break;
  }
  return AskOutcome::kInputEnded;
}

AskOutcome ask(ReadRequest& request, PcConsole& console, Display& display, std::string& answer) {
  DisplayState& state = display.state();
  const DisplayState before = state;
  AskOutcome outcome = AskOutcome::kAnswered;
  // A paste comes bracketed while a question reads keys (the gauge reads none):
  // taken as text by a field, passed over whole elsewhere, never left as typing.
  if (request.kind != ReadRequest::Kind::kGauge) console.ask_for_pastes(true);
  switch (request.kind) {
    case ReadRequest::Kind::kKey: return ask_key(request, console, answer);
    case ReadRequest::Kind::kLine: outcome = ask_line(request, console, display, answer); break;
    case ReadRequest::Kind::kMenu: outcome = ask_menu(request, console, display, answer); break;
    case ReadRequest::Kind::kCheckList: outcome = ask_check_list(request, console, display, answer); break;
    case ReadRequest::Kind::kForm: outcome = ask_form(request, console, display, answer); break;
    case ReadRequest::Kind::kGauge: outcome = show_gauge(request, console, display); break;
    case ReadRequest::Kind::kView: outcome = show_view(request, console, display); break;
  }
  // The display was read afresh around every wait: `state` is still the one held.
  state.cursor_column = before.cursor_column;
  state.cursor_row = before.cursor_row;
  state.cursor_start = before.cursor_start;
  state.cursor_end = before.cursor_end;
  return outcome;
}

}  // namespace korvel
