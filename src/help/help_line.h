// One line of a help screen as data: a text at its column and row in its colours,
// optionally centred in a width, or one of the drawing operations with its numbers.
// The help screens are tables of these, drawn in order by `draw_help_lines`.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel {

// The PC text colours the help screens use.
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kWhite = 15;

// Code page 437 characters of the rule lines.
inline constexpr std::string_view kSingleLine = "\xC4";
inline constexpr std::string_view kLightShade = "\xB0";

enum class HelpDrawing : std::uint8_t {
  text,             // `text` at column and row, centred in `centred_in` when that is not 0
  rule,             // 80 copies of the first character of `text` from column 1 of `row`
  box,              // draw_box with `numbers` x1, y1, x2, y2, background, foreground, mode
  window,           // draw_window with x1, y1, x2, y2, foreground, background
  shadowed_window,  // draw_shadowed_window with x1 ... side, all nine
};

struct HelpLine {
  std::uint8_t column = 1;
  std::uint8_t row = 1;
  std::uint8_t background = kBlack;
  std::uint8_t foreground = kLightGrey;
  std::string_view text{};
  std::uint8_t centred_in = 0;
  HelpDrawing drawing = HelpDrawing::text;
  std::array<std::uint16_t, 9> numbers{};
};

constexpr HelpLine rule(std::uint8_t row, std::string_view character) {
  HelpLine line;
  line.row = row;
  line.text = character;
  line.drawing = HelpDrawing::rule;
  return line;
}

constexpr HelpLine box(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                       std::uint16_t background, std::uint16_t foreground, std::uint16_t mode) {
  HelpLine line;
  line.drawing = HelpDrawing::box;
  line.numbers = {x1, y1, x2, y2, background, foreground, mode, 0, 0};
  return line;
}

constexpr HelpLine window(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                          std::uint16_t foreground, std::uint16_t background) {
  HelpLine line;
  line.drawing = HelpDrawing::window;
  line.numbers = {x1, y1, x2, y2, foreground, background, 0, 0, 0};
  return line;
}

constexpr HelpLine shadowed_window(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                                   std::uint16_t foreground, std::uint16_t background,
                                   std::uint16_t shadow_background, std::uint16_t shadow_foreground,
                                   std::uint16_t side) {
  HelpLine line;
  line.drawing = HelpDrawing::shadowed_window;
  line.numbers = {x1, y1, x2, y2, foreground, background, shadow_background, shadow_foreground, side};
  return line;
}

}  // namespace korvel
