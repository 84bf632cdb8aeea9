// Fuzz target: korvel-read's arguments and the keys it is given. The input is the
// argument words split at NUL bytes, then a 0xFF byte and the bytes of keys, which
// the key decoder turns into keys for the line field or the menu bar the request
// makes. Checked: a request that is taken fits on the screen (a field or a menu
// never runs past row 25 or column 80, a default key is one of the keys), and
// whatever keys come, the field's cursor stays inside it, its text within its
// maximum, and the bar on one of the items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "terminal/key_stream.h"
#include "tools/read/key_choice.h"
#include "tools/read/line_field.h"
#include "tools/read/menu_bar.h"
#include "tools/read/read_request.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

std::vector<korvel::PcKey> keys_of(std::string_view bytes) {
  korvel::KeyStream stream;
  stream.append(bytes);
  std::vector<korvel::PcKey> keys;
  korvel::DecodedKey key;
  while (!stream.empty() && stream.next(true, key)) {
    if (key.code_count == 1) keys.push_back({key.codes[0], 0});
    if (key.code_count == 2) keys.push_back({0, key.codes[1]});
  }
  return keys;
}

void check_line(const korvel::LineRequest& request, const std::vector<korvel::PcKey>& keys) {
  check(request.field.column + request.width - 1 <= korvel::kScreenColumns && request.field.row <= korvel::kScreenRows);
  korvel::LineField field(request.width, request.max, request.default_text, request.hidden);
  for (const korvel::PcKey key : keys) {
    if (field.press(key) != korvel::LineField::Outcome::kEditing) return;
    check(field.cursor_cell() >= 0 && field.cursor_cell() < request.width);
    check(field.text().size() <= static_cast<std::size_t>(request.max));
    check(field.shown().size() == static_cast<std::size_t>(request.width));
  }
}

void check_menu(const korvel::MenuRequest& request, const std::vector<korvel::PcKey>& keys) {
  check(!request.shown.empty() && request.shown.size() == request.answers.size());
  check(request.items.row + static_cast<int>(request.shown.size()) - 1 <= korvel::kScreenRows);
  for (const std::string& item : request.shown) {
    check(request.items.column + static_cast<int>(item.size()) - 1 <= korvel::kScreenColumns);
  }
  korvel::MenuBar bar(request.shown);
  for (const korvel::PcKey key : keys) {
    if (bar.press(key) != korvel::MenuBar::Outcome::kChoosing) return;
    check(bar.current() >= 0 && bar.current() < static_cast<int>(request.shown.size()));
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
  const std::vector<korvel::PcKey> keys =
      keys_of(keys_start == std::string_view::npos ? std::string_view() : input.substr(keys_start + 1));
  switch (request.kind) {
    case korvel::ReadRequest::Kind::kKey:
      if (request.key.default_key) check(korvel::key_position(request.key.keys, *request.key.default_key) > 0);
      break;
    case korvel::ReadRequest::Kind::kLine: check_line(request.line, keys); break;
    case korvel::ReadRequest::Kind::kMenu: check_menu(request.menu, keys); break;
  }
  return 0;
}
