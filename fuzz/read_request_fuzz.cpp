// Fuzz target: korvel-read's arguments and the keys it is given. The input is the
// argument words split at NUL bytes, then a 0xFF byte and the bytes of keys, which
// the key decoder turns into keys for the line field, the menu bar, the check
// list, the form's fields or the view's pager the request makes. Checked: a
// request that is taken fits on the screen (a field, a menu, a form or a window
// never runs past row 25 or column 80, a default key is one of the keys), and
// whatever keys come, a field's cursor stays inside it, its text within its
// maximum, the bar on one of the items, and the view's rows as wide as its window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "terminal/key_stream.h"
#include "tools/read/check_list.h"
#include "tools/read/form_fields.h"
#include "tools/read/key_choice.h"
#include "tools/read/line_field.h"
#include "tools/read/menu_bar.h"
#include "tools/read/read_request.h"
#include "tools/read/text_pager.h"
#include "tools/read/typed_text.h"
#include "tools/read/view_text.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

std::vector<korvel::TypedKey> keys_of(std::string_view bytes) {
  korvel::KeyStream stream;
  stream.append(bytes);
  std::vector<korvel::TypedKey> keys;
  korvel::DecodedKey key;
  while (!stream.empty() && stream.next(true, key)) {
    if (key.code_count == 1) keys.push_back(korvel::typed_key({key.codes[0], 0}));
    if (key.code_count == 2) keys.push_back(korvel::typed_key({0, key.codes[1]}));
  }
  return keys;
}

void check_field(const korvel::LineField& field, int width, int max) {
  check(field.cursor_cell() >= 0 && field.cursor_cell() < width);
  check(field.text().size() <= static_cast<std::size_t>(max));
  check(field.shown().size() == static_cast<std::size_t>(width));
}

void check_line(const korvel::LineRequest& request, const std::vector<korvel::TypedKey>& keys) {
  check(request.field.column + request.width - 1 <= korvel::kScreenColumns && request.field.row <= korvel::kScreenRows);
  korvel::LineField field(request.width, request.max, request.default_text, request.hidden);
  for (const korvel::TypedKey& key : keys) {
    if (field.press(key) != korvel::LineField::Outcome::kEditing) return;
    check_field(field, request.width, request.max);
  }
}

void check_menu_fits(const korvel::MenuRequest& request, int mark_width) {
  check(!request.shown.empty() && request.shown.size() == request.answers.size());
  check(request.start < request.shown.size());
  check(request.items.row + static_cast<int>(request.shown.size()) - 1 <= korvel::kScreenRows);
  for (const std::string& item : request.shown) {
    check(request.items.column + mark_width + static_cast<int>(item.size()) - 1 <= korvel::kScreenColumns);
  }
}

void check_menu(const korvel::MenuRequest& request, const std::vector<korvel::TypedKey>& keys) {
  check_menu_fits(request, 0);
  korvel::MenuBar bar(request.shown);
  for (const korvel::TypedKey& key : keys) {
    if (bar.press(key.key) != korvel::MenuBar::Outcome::kChoosing) return;
    check(bar.current() >= 0 && bar.current() < static_cast<int>(request.shown.size()));
  }
}

void check_check_list(const korvel::MenuRequest& request, const std::vector<korvel::TypedKey>& keys) {
  check_menu_fits(request, korvel::kCheckMarkWidth);
  check(request.on.size() == request.shown.size());
  korvel::CheckList list(request.shown, request.on, static_cast<int>(request.start));
  for (const korvel::TypedKey& key : keys) {
    const korvel::CheckList::Outcome outcome = list.press(key.key);
    if (outcome == korvel::CheckList::Outcome::kAnswered || outcome == korvel::CheckList::Outcome::kCancelled) return;
    check(list.current() >= 0 && list.current() < static_cast<int>(request.shown.size()));
  }
}

void check_form(const korvel::FormRequest& request, const std::vector<korvel::TypedKey>& keys) {
  const int fields = static_cast<int>(request.shown_labels.size());
  check(fields > 0 && request.defaults.size() == request.shown_labels.size() &&
        request.hidden.size() == request.shown_labels.size());
  check(request.labels.row + fields - 1 <= korvel::kScreenRows);
  check(request.field_column() + request.width - 1 <= korvel::kScreenColumns);
  korvel::FormFields form(request.width, request.max, request.defaults, request.hidden);
  for (const korvel::TypedKey& key : keys) {
    if (form.press(key) != korvel::FormFields::Outcome::kEditing) return;
    check(form.current() >= 0 && form.current() < fields);
    check_field(form.field(form.current()), request.width, request.max);
  }
}

void check_view(const korvel::ViewRequest& request, const std::vector<korvel::TypedKey>& keys) {
  check(1 <= request.left && request.left <= request.right && request.right <= korvel::kScreenColumns);
  check(1 <= request.top && request.top <= request.bottom && request.bottom <= korvel::kScreenRows);
  const int width = request.right - request.left + 1;
  const int height = request.bottom - request.top + 1;
  // The file is not read here: a few fixed lines, one wider than any window, stand in for it.
  korvel::TextPager pager(korvel::view_lines("first line\n" + std::string(200, 'x') + "\n\nlast"), width, height);
  for (const korvel::TypedKey& key : keys) {
    if (pager.press(key.key) == korvel::TextPager::Outcome::kEnded) return;
    pager.find("x");
    for (int row = 0; row < height; ++row) check(pager.row(row).size() == static_cast<std::size_t>(width));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t keys_start = input.find('\xff');
  const std::string_view words = input.substr(0, keys_start);
  std::vector<std::string_view> args;
  if (!words.empty()) {
    for (std::size_t start = 0;;) {
      const std::size_t end = words.find('\0', start);
      args.push_back(words.substr(start, end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  korvel::ReadRequest request;
  std::string error;
  if (!korvel::parse_read_request(args, request, error)) {
    check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  const std::vector<korvel::TypedKey> keys =
      keys_of(keys_start == std::string_view::npos ? std::string_view() : input.substr(keys_start + 1));
  switch (request.kind) {
    case korvel::ReadRequest::Kind::kKey:
      if (request.key.default_key) {
        check(korvel::key_position(request.key.keys, *request.key.default_key) > 0);
      }
      break;
    case korvel::ReadRequest::Kind::kLine: check_line(request.line, keys); break;
    case korvel::ReadRequest::Kind::kMenu: check_menu(request.menu, keys); break;
    case korvel::ReadRequest::Kind::kCheckList: check_check_list(request.menu, keys); break;
    case korvel::ReadRequest::Kind::kForm: check_form(request.form, keys); break;
    case korvel::ReadRequest::Kind::kGauge:
      check(request.gauge.bar.column + request.gauge.width - 1 <= korvel::kScreenColumns &&
            request.gauge.bar.row <= korvel::kScreenRows);
      break;
    case korvel::ReadRequest::Kind::kView: check_view(request.view, keys); break;
  }
  return 0;
}
