// The form's asking loop; see form_asking.h.
#include "tools/read/form_asking.h"

#include "console/console_helpers.h"
#include "tools/read/form_fields.h"
#include "tools/read/question_drawing.h"
#include "tools/read/question_input.h"

namespace korvel {

AskOutcome ask_form(const ReadRequest& whole, PcConsole& console, Display& display, std::string& answer) {
  const FormRequest& request = whole.form;
  FormFields form(request.width, request.max, request.defaults, request.hidden);
  const Placement fields{request.field_column(), request.labels.row, request.field_background,
                         request.field_foreground};
  const auto draw_field = [&](int number) {
    draw_changed_cells(console, display, fields, number, form.field(number).shown());
  };
  // Each label padded to the longest and the blank after it, in the labels' colours.
  for (int number = 0; number < form.count(); ++number) {
    std::string cells = request.shown_labels[static_cast<std::size_t>(number)];
    cells.resize(request.label_width + 1, ' ');
    draw_cells(console, display, request.labels, number, cells);
    draw_cells(console, display, fields, number, form.field(number).shown());
  }
  // The cursor shows where typing goes, even where the script had hidden it.
  if (!display.state().cursor_visible()) {
    VideoRegisters registers;
    cursor_show(console, registers);
  }
  FirstKeyTimeout timeout(whole.timeout_ms);
  for (;;) {
    const int current = form.current();
    draw_field(current);
    console.console_goto(static_cast<std::uint8_t>(fields.column + form.field(current).cursor_cell()),
                         static_cast<std::uint8_t>(fields.row + current));
    const QuestionInput input = next_input(console, timeout, Pastes::kTaken);
    switch (input.kind) {
      case QuestionInput::Kind::kKey: break;
      case QuestionInput::Kind::kMouse: continue;
      case QuestionInput::Kind::kTimedOut:
        // The fields as --default filled them are the answer, as Enter would give.
        if (!request.has_default) return AskOutcome::kTimedOut;
        answer = form.answer();
        return AskOutcome::kAnswered;
      case QuestionInput::Kind::kInputEnded: return AskOutcome::kInputEnded;
      case QuestionInput::Kind::kSignalled: return AskOutcome::kSignalled;
    }
    timeout.stop();
    if (input.pasted) {
      paste_into(console, form, input.key);
      continue;
    }
    switch (form.press(input.key)) {
      case FormFields::Outcome::kEditing: break;
      case FormFields::Outcome::kCancelled: return AskOutcome::kCancelled;
      case FormFields::Outcome::kAnswered:
        answer = form.answer();
        return AskOutcome::kAnswered;
    }
  }
}

}  // namespace korvel
