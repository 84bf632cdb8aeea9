// Scrolling a window onto text; see text_pager.h.
#include "tools/read/text_pager.h"

#include <algorithm>
#include <utility>

#include "terminal/pc_keys.h"

namespace korvel {
namespace {

// Keeps the position of a window over a fixed text and answers which cells it shows. Keys, the
// wheel and a successful search set the position freely and then pass through clamp(), so between
// calls it stays within the text. Rows and found cells are worked out on request from that
// position, so a caller asks for them again after each move.
constexpr std::uint8_t kEnter = 13, kEscape = 27;

}  // namespace

TextPager::TextPager(ViewText text, int width, int height) : lines_(std::move(text)), width_(width), height_(height) {
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    longest_ = std::max(longest_, static_cast<int>(lines_[line].size()));
  }
}

void TextPager::clamp() {
  // With 100 lines in a window of 10, the top may be 0 to 90. The inner max keeps the upper limit
  // at 0 for a text shorter than the window, since std::clamp needs its limits in order.
  top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(lines_.size()) - height_));
  left_ = std::clamp(left_, 0, std::max(0, longest_ - width_));
}

TextPager::Outcome TextPager::press(PcKey key) {
  if (!key.extended()) {
    if (key.first == kEnter || key.first == kEscape || key.first == 'q') return Outcome::kEnded;
    if (key.first == '/') return Outcome::kFind;
    return Outcome::kViewing;
  }
  const std::uint8_t scan = key.second;
  if (scan == plain_scan_code(kUp)) {
    --top_;
  } else if (scan == plain_scan_code(kDown)) {
    ++top_;
  } else if (scan == plain_scan_code(kPageUp)) {
    top_ -= height_;
  } else if (scan == plain_scan_code(kPageDown)) {
    top_ += height_;
  } else if (scan == plain_scan_code(kHome)) {
    top_ = 0;
    left_ = 0;
  } else if (scan == plain_scan_code(kEnd)) {
    // One past the last line; clamp() brings it back to the last full window.
    top_ = static_cast<int>(lines_.size());
  } else if (scan == plain_scan_code(kLeft)) {
    --left_;
  } else if (scan == plain_scan_code(kRight)) {
    ++left_;
  } else {
    return Outcome::kViewing;
  }
  clamp();
  return Outcome::kViewing;
}

void TextPager::scroll(int lines) {
  top_ += lines;
  clamp();
}

bool TextPager::find(const std::string& text) {
  if (!text.empty()) last_text_ = text;
  if (last_text_.empty() || lines_.empty()) return false;
  const int count = static_cast<int>(lines_.size());
  // Starting one past the last hit makes a repeated search move on. Each line is tried once, the
  // last hit at the very end: with 100 lines and a hit on 70, the order is 71 to 99, then 0 to 70.
  const int start = found_line_ >= 0 ? found_line_ + 1 : top_;
  for (int step = 0; step < count; ++step) {
    const int line = (start + step) % count;
    const std::size_t column = lines_[static_cast<std::size_t>(line)].find(last_text_);
    if (column == std::string_view::npos) continue;
    found_line_ = line;
    found_column_ = static_cast<int>(column);
    top_ = line;
    // The text found comes into view from the left where it can.
    const int end = found_column_ + static_cast<int>(last_text_.size());
    if (found_column_ < left_ || end > left_ + width_) left_ = found_column_;
    clamp();
    return true;
  }
  return false;
}

std::string TextPager::row(int row) const {
  std::string cells(static_cast<std::size_t>(width_), ' ');
  const std::size_t line = static_cast<std::size_t>(top_ + row);
  if (line >= lines_.size()) return cells;
  const std::string_view text = lines_[line];
  const auto first = static_cast<std::size_t>(left_);
  // string_view::copy throws when the start lies beyond the text, so a line that ends left of the
  // window is left blank instead.
  if (first < text.size()) text.copy(cells.data(), std::min(cells.size(), text.size() - first), first);
  return cells;
}

void TextPager::found_cells(int row, int& first, int& count) const {
  first = count = 0;
  if (found_line_ < 0 || top_ + row != found_line_) return;
  const int start = std::max(found_column_ - left_, 0);
  const int end = std::min(found_column_ + static_cast<int>(last_text_.size()) - left_, width_);
  if (end <= start) return;
  first = start;
  count = end - start;
}

}  // namespace korvel
