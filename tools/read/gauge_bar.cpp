// A gauge's bar; see gauge_bar.h.
#include "tools/read/gauge_bar.h"

#include <algorithm>

#include "text/cp437.h"

namespace korvel {
namespace {

// Turns input lines into a percentage and a text, and these into coloured cells. `take_line()`
// parses a whole line before it stores anything; `label()`, `filled()` and `runs()` work from the
// stored values at each call, so a caller takes lines first and then asks for the runs to draw.
constexpr char kBlock = static_cast<char>(219);

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

GaugeBar::GaugeBar(int width, std::uint8_t background, std::uint8_t foreground)
    : width_(width), background_(background), foreground_(foreground) {}

bool GaugeBar::take_line(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i == line.size() || !is_digit(line[i])) return false;
  int percent = 0;
  // Capping at every digit keeps the next step at 1009 or less, so a number of any length cannot
  // overflow.
  for (; i < line.size() && is_digit(line[i]); ++i) percent = std::min(100, percent * 10 + (line[i] - '0'));
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && is_digit(line[i])) ++i;
  }
  if (i < line.size() && line[i] == '%') ++i;
  // Refuses "5x", where the number runs straight into other text.
  if (i < line.size() && !is_blank(line[i])) return false;
  while (i < line.size() && is_blank(line[i])) ++i;
  std::size_t end = line.size();
  while (end > i && is_blank(line[end - 1])) --end;
  // Stored only after the last refusal. The text is replaced even by an empty one, so "70" after
  // "60 one" shows the percentage again.
  percent_ = percent;
  text_ = system_text_to_cp437(line.substr(i, end - i));
  return true;
}

std::string GaugeBar::label() const { return text_.empty() ? std::to_string(percent_) + "%" : text_; }

std::vector<GaugeBar::Run> GaugeBar::runs() const {
  const std::string shown = label().substr(0, static_cast<std::size_t>(width_));
  // On 10 cells "50%" starts at (10 - 3) / 2 = 3 and ends before 6; an odd cell left over falls to
  // the right.
  const int text_start = (width_ - static_cast<int>(shown.size())) / 2;
  const int text_end = text_start + static_cast<int>(shown.size());
  const int filled_end = filled();
  std::vector<Run> runs;
  for (int cell = 0; cell < width_; ++cell) {
    const bool filled_cell = cell < filled_end;
    const bool text_cell = cell >= text_start && cell < text_end;
    // Text over the filled part is in reverse colours.
    const std::uint8_t background = filled_cell && text_cell ? static_cast<std::uint8_t>(foreground_ & 7) : background_;
    const std::uint8_t foreground = filled_cell && text_cell ? background_ : foreground_;
    const char code = text_cell ? shown[static_cast<std::size_t>(cell - text_start)] : filled_cell ? kBlock : ' ';
    // Blocks and plain blanks have the same colours, so they share a run; only reversed text
    // splits the bar.
    if (runs.empty() || runs.back().background != background || runs.back().foreground != foreground) {
      runs.push_back({std::string(), background, foreground});
    }
    runs.back().cells.push_back(code);
  }
  return runs;
}

}  // namespace korvel
