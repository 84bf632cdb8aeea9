// Pen colours as PC attributes; see pc_colours.h.
#include "emulator/pc_colours.h"

#include <array>
#include <cmath>

namespace korvel {
namespace {

// Turns the colours of a pen into the PC's attribute byte. `pc_colour` chooses the route: the
// first 16 indices are renumbered, the rest of the palette is looked up in a table, and 24-bit
// colours are matched by distance in CIELAB. The resulting numbers reach `pen_attribute` through
// `PenColours`, and `erase_attribute` goes through `pen_attribute` with an altered copy of the
// pen. The lookup tables are built on first use and only read afterwards.
struct Lab {
  double l, a, b;
};

// sRGB (D65) to CIELAB, each channel's linear value looked up.
Lab lab_of(Rgb colour) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double v = static_cast<double>(i) / 255.0;
      values[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return values;
  }();
  const double r = linear[colour.red], g = linear[colour.green], b = linear[colour.blue];
  // The divisors here and for `z` are the white point, so white comes out near 1 on all three axes
  // and gets `a` and `b` close to 0, as greys do.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  return Lab{116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

const std::array<Lab, 16>& vga_lab() {
  static const std::array<Lab, 16> palette = [] {
    std::array<Lab, 16> lab{};
    for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = lab_of(kVgaPalette[i]);
    return lab;
  }();
  return palette;
}

// The nearest PC colour of each of xterm's 256 colours, as a foreground and as a
// background, worked out once: programs set them with every word.
std::uint8_t palette_pc_colour(int index, bool foreground) {
  static const std::array<std::array<std::uint8_t, 256>, 2> nearest = [] {
    std::array<std::array<std::uint8_t, 256>, 2> colours{};
    // Entries 0 to 15 stay 0 and are not meant to be read: `pc_colour` handles those indices
    // before it comes here. The first subscript is 0 for foregrounds, which may use all 16
    // colours, and 1 for backgrounds.
    for (int i = 16; i < 256; ++i) {
      for (int dark_only = 0; dark_only < 2; ++dark_only) {
        colours[static_cast<std::size_t>(dark_only)][static_cast<std::size_t>(i)] =
            nearest_pc_colour(xterm_palette_colour(i), dark_only != 0);
      }
    }
    return colours;
  }();
  return nearest[foreground ? 0 : 1][static_cast<std::size_t>(index)];
}

}  // namespace

std::uint8_t pc_colour_of_ansi(int index) {
  // The low three bits choose the hue and are renumbered; bit 3, the brightness, is carried over
  // unchanged.
  return static_cast<std::uint8_t>(ansi_colour(index & 7) | (index & 8));
}

Rgb xterm_palette_colour(int index) {
  // The greys run from 8 at index 232 to 238 at index 255, so the result always fits a byte.
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return Rgb{grey, grey, grey};
  }
  const auto level = [](int step) { return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step); };
  // Index 100 gives 84, whose base-6 digits are 2, 2 and 0, hence the levels 135, 135 and 0. An
  // index below 16 would make this negative, so callers must keep to 16 and above.
  const int cube = index - 16;
  return Rgb{level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

std::uint8_t nearest_pc_colour(Rgb colour, bool dark_only) {
  // Programs that colour in 24 bits set the same few colours over and over.
  struct Last {
    Rgb colour{0, 0, 0};
    // -1 marks an empty slot; without it the initial black would pass for a remembered answer.
    int nearest = -1;
  };
  // There is one slot for each value of `dark_only`, since the same colour can have different
  // answers, and one pair for each thread, so no lock is needed.
  thread_local std::array<Last, 2> last{};
  Last& remembered = last[dark_only ? 1 : 0];
  if (remembered.nearest >= 0 && remembered.colour.red == colour.red && remembered.colour.green == colour.green &&
      remembered.colour.blue == colour.blue) {
    return static_cast<std::uint8_t>(remembered.nearest);
  }
  const Lab target = lab_of(colour);
  std::uint8_t best = 0;
  double best_distance = -1;
  for (std::uint8_t number = 0; number < (dark_only ? 8 : 16); ++number) {
    const Lab& vga = vga_lab()[number];
    const double l = target.l - vga.l, a = target.a - vga.a, b = target.b - vga.b;
    const double distance = l * l + a * a + b * b;
    // The strict comparison lets the lower number win a tie, and the squared distance gives the
    // same order as its root.
    if (best_distance < 0 || distance < best_distance) {
      best = number;
      best_distance = distance;
    }
  }
  remembered = Last{colour, best};
  return best;
}

std::uint8_t pc_colour(const SgrColour& colour, bool foreground) {
  switch (colour.kind) {
    case SgrColour::Kind::kDefault:
      return foreground ? 7 : 0;
    case SgrColour::Kind::kIndexed:
      if (colour.index < 16) {
        const std::uint8_t pc = pc_colour_of_ansi(colour.index);
        // Dropping bit 3 gives a bright background its dark counterpart, so 101 shows as 41 does.
        return foreground ? pc : static_cast<std::uint8_t>(pc & 7);
      }
      return palette_pc_colour(colour.index & 0xff, foreground);
    case SgrColour::Kind::kRgb:
      break;
  }
  return nearest_pc_colour(colour.rgb, !foreground);
}

std::uint8_t pen_attribute(const PenColours& pen) {
  std::uint8_t foreground = pen.foreground & 0x0f;
  std::uint8_t background = pen.background & 0x07;
  // The limit of 8 keeps bold from being added to a colour that is already bright and running into
  // the background bits.
  if (pen.bold && (pen.ansi_foreground || pen.default_foreground) && foreground < 8) {
    foreground = static_cast<std::uint8_t>(foreground + 8);
  }
  // Bold must be applied before the swap, so that it belongs to the pen's foreground. The
  // background has three bits, so brightness is lost there: the default pen, bold and reversed,
  // goes from 15 on 0 to 0 on 7, which is 0x70.
  if (pen.reverse) {
    const std::uint8_t swapped = background;
    background = foreground & 0x07;
    foreground = swapped;
  }
  return static_cast<std::uint8_t>((pen.blink ? 0x80 : 0) | (background << 4) | foreground);
}

std::uint8_t erase_attribute(const PenColours& pen) {
  PenColours erase = pen;
  erase.reverse = false;
  erase.blink = false;
  // `pen_attribute` would also brighten a default foreground, so bold is kept here only for an
  // ANSI one: a bold default pen writes text as 0x0f but erases with 0x07.
  erase.bold = pen.bold && pen.ansi_foreground;
  return pen_attribute(erase);
}

}  // namespace korvel
