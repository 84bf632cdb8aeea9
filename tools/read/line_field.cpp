// Editing a line in a field; see line_field.h.
#include "tools/read/line_field.h"

#include <algorithm>

#include "terminal/pc_keys.h"

namespace korvel {
namespace {

// Edits a line by keeping the whole text and moving two numbers over it: the cursor and the first
// character shown. Live keys come through press and pasted ones through take_pasted, and both add
// characters through insert. After a key that may change something, follow_cursor fits the window
// around the cursor again, and shown then cuts the cells out of the text.
constexpr std::uint8_t kBackspace = 8, kTab = 9, kCtrlU = 21, kEnter = 13, kEscape = 27;

}  // namespace

LineField::LineField(int width, int max, std::u32string text, bool hidden)
    : width_(width), max_(static_cast<std::size_t>(max)), text_(std::move(text)), hidden_(hidden) {
  // Cut before the cursor is set, so that the cursor starts within the text.
  if (text_.size() > max_) text_.resize(max_);
  cursor_ = static_cast<int>(text_.size());
  follow_cursor();
}

void LineField::insert(char32_t c) {
  const auto at = static_cast<std::size_t>(cursor_);
  // At the end of the text overwriting falls through to inserting, so it appends while there is
  // room; a full text can still be overwritten.
  if (overwrite_ && at < text_.size()) {
    text_[at] = c;
  } else if (text_.size() < max_) {
    text_.insert(at, 1, c);
  } else {
    return;
  }
  ++cursor_;
}

LineField::Outcome LineField::press(const TypedKey& typed) {
  const PcKey key = typed.key;
  const int length = static_cast<int>(text_.size());
  if (!key.extended()) {
    switch (key.first) {
      case kEnter: return Outcome::kAnswered;
      case kEscape: return Outcome::kCancelled;
      case kBackspace:
        // The cursor steps back first: at 3 in "abc" it becomes 2, and index 2 is erased.
        if (cursor_ > 0) text_.erase(static_cast<std::size_t>(--cursor_), 1);
        break;
      case kCtrlU:
        text_.clear();
        cursor_ = 0;
        break;
      default:
        // Control keys (Ctrl with a letter, Tab) type no character.
        if (typed.character != 0) insert(typed.character);
        break;
    }
  } else if (key.second == plain_scan_code(kLeft)) {
    cursor_ = std::max(cursor_ - 1, 0);
  } else if (key.second == plain_scan_code(kRight)) {
    cursor_ = std::min(cursor_ + 1, length);
  } else if (key.second == plain_scan_code(kHome)) {
    cursor_ = 0;
  } else if (key.second == plain_scan_code(kEnd)) {
    cursor_ = length;
  } else if (key.second == plain_scan_code(kDelete)) {
    if (cursor_ < length) text_.erase(static_cast<std::size_t>(cursor_), 1);
  } else if (key.second == plain_scan_code(kInsert)) {
    overwrite_ = !overwrite_;
  }
  follow_cursor();
  return Outcome::kEditing;
}

bool LineField::take_pasted(const TypedKey& typed) {
  const PcKey key = typed.key;
  if (key == PcKey{kEnter, 0}) return true;
  if (key == PcKey{kTab, 0}) {
    insert(' ');
  } else if (!key.extended() && typed.character != 0) {
    insert(typed.character);
  }
  follow_cursor();
  return false;
}

void LineField::follow_cursor() {
  if (cursor_ < first_shown_) first_shown_ = cursor_;
  // With width 4 and the cursor at 6, the first shown becomes 3 and the cursor sits in cell 3, the
  // last.
  if (cursor_ >= first_shown_ + width_) first_shown_ = cursor_ - width_ + 1;
  // After erasing, as much of the text as fits stays in view.
  const int length = static_cast<int>(text_.size());
  // The extra 1 keeps a cell for the cursor after the text.
  first_shown_ = std::max(0, std::min(first_shown_, length + 1 - width_));
}

std::string LineField::shown() const {
  std::string cells(static_cast<std::size_t>(width_), ' ');
  const auto first = static_cast<std::size_t>(first_shown_);
  // The inner minimum keeps the unsigned subtraction from wrapping.
  const std::size_t count = std::min(text_.size() - std::min(first, text_.size()), cells.size());
  for (std::size_t i = 0; i < count; ++i) cells[i] = hidden_ ? '*' : static_cast<char>(shown_code(text_[first + i]));
  return cells;
}

}  // namespace korvel
