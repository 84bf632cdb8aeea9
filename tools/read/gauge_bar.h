// A gauge's bar: the percentage and the text that its input lines set, and the
// cells that show them. WIDTH x percent / 100 cells (rounded down) are filled
// with blocks (CP437 219) in the foreground colour over the background; the text,
// or else the percentage, stands centred on the bar, in reverse colours where it
// lies over the filled part so that it stays readable there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

class GaugeBar {
 public:
  GaugeBar(int width, std::uint8_t background, std::uint8_t foreground);

  // Takes one line of input: a whole number of percent (above 100 counts as 100;
  // a fraction or a "%" after it is passed over), then after a blank the text to
  // show instead of the percentage. False, changing nothing, for a line that does
  // not start with a number.
  bool take_line(std::string_view line);

  int percent() const { return percent_; }
  int filled() const { return width_ * percent_ / 100; }
  // What stands on the bar (CP437): the text, else "NN%".
  std::string label() const;

  // A run of cells in one pair of colours.
  struct Run {
    std::string cells;  // CP437
    std::uint8_t background, foreground;
  };
  // The bar from its left end, in as few runs as its colours allow.
  std::vector<Run> runs() const;

 private:
  int width_;
  std::uint8_t background_, foreground_;
  int percent_ = 0;
  std::string text_;  // CP437; empty: the percentage is shown
};

}  // namespace korvel
