// The pen as SGR sets it; see graphic_rendition.h.
#include "emulator/graphic_rendition.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace korvel {
namespace {

// Applies the parameters of an SGR sequence to a pen and writes that pen back as the parameters of
// a status report. `apply` walks the parameters from left to right, so a later one overrides an
// earlier one, and passes each accepted colour to `set_foreground` or `set_background`, which also
// keep the matching PC colour. `pen_colours` hands those stored PC colours on without working them
// out again. `report` reads the colours as they were given instead, so a palette or 24-bit colour
// comes back with its own numbers.
void append_number(std::string& out, int number) {
  char digits[8];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// A colour of the 256-colour palette or 24-bit (`parts` after 38, 48 or 58: 5;N,
// 2;R;G;B or 2;Pi;R;G;B with a colour space first); false where it names none.
// A missing number is 0, as xterm takes it; a number past 255 drops the colour.
bool extended_colour(const int* parts, int count, bool colour_space, SgrColour& colour) {
  // Reading past `count` gives 0 just as a negative part does, so a sequence cut short still names
  // a colour: 38;5 alone selects index 0.
  const auto part = [&](int k) { return k < count ? std::max(parts[k], 0) : 0; };
  if (part(0) == 5) {
    if (part(1) > 255) return false;
    colour = SgrColour{SgrColour::Kind::kIndexed, part(1), {}};
    return true;
  }
  if (part(0) != 2) return false;
  // With a colour space the parts are 2;Pi;R;G;B, so red is at 2 and Pi is never read; without one
  // red is at 1.
  const int first = colour_space ? 2 : 1;
  const int red = part(first), green = part(first + 1), blue = part(first + 2);
  if (red > 255 || green > 255 || blue > 255) return false;
  colour = SgrColour{SgrColour::Kind::kRgb, 0,
                     Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                         static_cast<std::uint8_t>(blue)}};
  return true;
}

// `base` is 30 or 40 and `bright_base` 90 or 100. A default colour adds nothing, because the
// report's leading 0 already stands for it. Foreground index 3 becomes 33, index 12 becomes 90 +
// 12 - 8 = 94, and index 100 becomes 38:5:100.
void append_colour(std::string& out, const SgrColour& colour, int base, int bright_base) {
  switch (colour.kind) {
    case SgrColour::Kind::kDefault:
      return;
    case SgrColour::Kind::kIndexed:
      out.push_back(';');
      if (colour.index < 8) {
        append_number(out, base + colour.index);
      } else if (colour.index < 16) {
        append_number(out, bright_base + colour.index - 8);
      } else {
        append_number(out, base + 8);
        out.append(":5:");
        append_number(out, colour.index);
      }
      return;
    case SgrColour::Kind::kRgb:
      out.push_back(';');
      append_number(out, base + 8);
      // The empty field between the two colons is the place of the colour space, which the pen
      // does not keep.
      out.append(":2::");
      append_number(out, colour.rgb.red);
      out.push_back(':');
      append_number(out, colour.rgb.green);
      out.push_back(':');
      append_number(out, colour.rgb.blue);
      return;
  }
}

}  // namespace

void GraphicRendition::apply(const Sequence& sequence) {
  // A sequence without parameters means the same as a single 0: the whole pen goes back to its
  // defaults.
  if (sequence.parameter_count == 0) {
    *this = GraphicRendition{};
    return;
  }
  for (int i = 0; i < sequence.parameter_count; ++i) {
    const Sequence::Parameter& parameter = sequence.parameters[static_cast<std::size_t>(i)];
    // A missing parameter is negative and becomes 0, which resets, so ;1 clears the pen before
    // setting bold.
    const int code = std::max(parameter.parts[0], 0);
    if (code == 38 || code == 48 || code == 58) {
      SgrColour colour;
      bool named;
      if (parameter.part_count > 1) {
        // Colons: 38:5:N, 38:2:R:G:B, or 38:2:Pi:R:G:B with a colour space first.
        const int kind = std::max(parameter.parts[1], 0);
        // The colon form needs all its numbers present: 38:5 is dropped, whereas 38;5 with a
        // semicolon takes the missing index as 0.
        const bool long_enough = (kind == 5 && parameter.part_count >= 3) || (kind == 2 && parameter.part_count >= 5);
        named = long_enough && extended_colour(parameter.parts.data() + 1, parameter.part_count - 1,
                                               kind == 2 && parameter.part_count >= 6, colour);
      } else {
        // Semicolons: the colour's parameters follow it. A kind that names no
        // colour is passed over with it, as xterm does.
        std::array<int, 4> parts{};
        const int kind = sequence.value(i + 1, 0);
        const int wanted = kind == 5 ? 2 : kind == 2 ? 4 : 1;
        // The limit keeps the colour from claiming parameters beyond the end of the sequence; with
        // nothing after the 38, `taken` is 0 and no colour is named.
        const int taken = std::min(wanted, sequence.parameter_count - i - 1);
        for (int k = 0; k < taken; ++k) parts[static_cast<std::size_t>(k)] = sequence.value(i + 1 + k, 0);
        // The loop's own increment then steps to the first parameter after the colour. In 38;5;1;1
        // `i` goes from 0 to 2 and then to 3, so the last 1 is read as bold and not as part of the
        // colour. This happens even when the colour is refused.
        i += taken;
        named = wanted > 0 && extended_colour(parts.data(), taken, false, colour);
      }
      // Underline colours have no place on a PC screen.
      if (!named || code == 58) continue;
      if (code == 38) {
        set_foreground(colour, false);
      } else {
        set_background(colour);
      }
      continue;
    }
    if (code == 4 && parameter.part_count > 1) {
      // An underline style, or none.
      underline = parameter.parts[1] > 0;
      // 4:0 clears the double underline along with the single one, while a style above 0 leaves it
      // as it was.
      double_underline = double_underline && underline;
      continue;
    }
    switch (code) {
      case 0: *this = GraphicRendition{}; break;
      case 1: bold = true; break;
      case 2: faint = true; break;
      case 3: italic = true; break;
      case 4: underline = true; break;
      case 5:
      case 6: blink = true; break;
      case 7: reverse = true; break;
      case 8: invisible = true; break;
      case 9: crossed_out = true; break;
      // Kept apart from `underline`, so 4;21 reports both; 24 clears the two together, as 22 does
      // bold and faint.
      case 21: double_underline = true; break;
      case 22: bold = faint = false; break;
      case 23: italic = false; break;
      case 24: underline = double_underline = false; break;
      case 25: blink = false; break;
      case 27: reverse = false; break;
      case 28: invisible = false; break;
      case 29: crossed_out = false; break;
      case 39: set_foreground(SgrColour{}, false); break;
      case 49: set_background(SgrColour{}); break;
      default:
        // Codes outside these four ranges fall through without touching the pen.
        if (code >= 30 && code <= 37) {
          // Only this call passes true for `ansi`. 38;5;1 stores the same index 1 as 31 does, and
          // the flag is all that tells bold to brighten one and not the other.
          set_foreground(SgrColour{SgrColour::Kind::kIndexed, code - 30, {}}, true);
        } else if (code >= 90 && code <= 97) {
          set_foreground(SgrColour{SgrColour::Kind::kIndexed, code - 90 + 8, {}}, false);
        } else if (code >= 40 && code <= 47) {
          set_background(SgrColour{SgrColour::Kind::kIndexed, code - 40, {}});
        } else if (code >= 100 && code <= 107) {
          set_background(SgrColour{SgrColour::Kind::kIndexed, code - 100 + 8, {}});
        }
        break;
    }
  }
}

// Foreground changes other than a full reset must come through here, or `ansi_foreground` and
// `pc_foreground` would no longer match `foreground`. A reset needs no call, since the member
// defaults of 7 and 0 are what `pc_colour` gives for default colours.
void GraphicRendition::set_foreground(const SgrColour& colour, bool ansi) {
  foreground = colour;
  ansi_foreground = ansi;
  pc_foreground = pc_colour(colour, true);
}

void GraphicRendition::set_background(const SgrColour& colour) {
  background = colour;
  pc_background = pc_colour(colour, false);
}

PenColours GraphicRendition::pen_colours() const {
  PenColours pen;
  pen.foreground = pc_foreground;
  pen.background = pc_background;
  pen.bold = bold;
  pen.reverse = reverse;
  pen.blink = blink;
  pen.ansi_foreground = ansi_foreground;
  pen.default_foreground = foreground.kind == SgrColour::Kind::kDefault;
  return pen;
}

std::string GraphicRendition::report() const {
  std::string out = "0";
  // The table's order is the order of the report, and it is not numeric: 2;3;4 is reported as
  // 0;4;2;3.
  const struct {
    bool on;
    const char* number;
  } flags[] = {{bold, ";1"},  {underline, ";4"}, {blink, ";5"},       {reverse, ";7"},         {invisible, ";8"},
               {faint, ";2"}, {italic, ";3"},    {crossed_out, ";9"}, {double_underline, ";21"}};
  for (const auto& flag : flags) {
    if (flag.on) out += flag.number;
  }
  // Bold shows a colour of SGR 30-37 bright, and xterm reports it so.
  SgrColour shown = foreground;
  // Only the copy changes, so 22 later brings back plain 31. With 1;31 the index goes from 1 to 9,
  // which `append_colour` writes as 91.
  if (bold && ansi_foreground) shown.index += 8;
  append_colour(out, shown, 30, 90);
  append_colour(out, background, 40, 100);
  return out;
}

}  // namespace korvel
