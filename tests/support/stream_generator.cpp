// The generated terminal streams; see stream_generator.h.
#include "support/stream_generator.h"

#include <random>

namespace korvel::testing {
namespace {

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // A number from `low` to `high`; std::mt19937's output is the same everywhere.
  int between(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }

  std::string text(int longest) {
    static const char kWords[][12] = {"the", "screen", "korvel", "A:\\>", "[OK]", "12345", "list", "--", "x", ""};
    std::string out;
    const int length = between(1, longest);
    while (static_cast<int>(out.size()) < length) {
      if (chance(60)) {
        out += kWords[between(0, 8)];
      } else {
        out.push_back(static_cast<char>(between(0x21, 0x7e)));
      }
      if (chance(40)) out.push_back(' ');
    }
    return out;
  }

  // UTF-8 text: accented letters, box drawing, a wide character (not without
  // autowrap: libvterm wraps one that does not fit at the right edge even then).
  std::string unicode_text() {
    static const char* const kCharacters[] = {"\xc3\xa9", "\xc3\x9c", "\xe2\x94\x80", "\xe2\x95\x90",
                                              "\xe2\x96\x91", "\xc2\xb0", "a", "\xe4\xb8\xad"};
    std::string out;
    const int length = between(1, 10);
    for (int i = 0; i < length; ++i) out += kCharacters[between(0, autowrap_ ? 7 : 6)];
    return out;
  }

  // A pen set afresh after a restore: xterm has an SGR 7 after one bring back
  // the background from before it, an oddity of its own.
  std::string after_restore() { return "\x1b[m"; }

  std::string csi(const std::string& parameters, char final) { return "\x1b[" + parameters + final; }

  // Autowrap switched, once or twice, just after a character printed at or near
  // the right edge.
  std::string autowrap_at_the_edge() {
    std::string out = csi(std::to_string(between(1, 25)) + ";" + std::to_string(between(78, 80)), 'H') + text(3);
    for (int i = 0, switches = between(1, 2); i < switches; ++i) {
      autowrap_ = !autowrap_;
      out += csi("?7", autowrap_ ? 'h' : 'l');
    }
    return out + text(3);
  }
  std::string count() { return chance(30) ? "" : std::to_string(between(1, 6)); }

  // A 256-colour foreground that xterm's print tells apart under bold: it gives
  // 38;5;0-7 as 30-37 (which bold brightens, 38;5 not) and 16 as 8.
  int palette_foreground() {
    const int n = between(8, 254);
    return n < 16 ? n : n + 1;
  }

  std::string sgr() {
    std::string p;
    const int parts = between(1, 3);
    for (int i = 0; i < parts; ++i) {
      if (!p.empty()) p += ';';
      switch (between(0, 10)) {
        case 0: p += "0"; break;
        case 1: p += "1"; break;
        case 2: p += "5"; break;
        case 3: p += "7"; break;
        case 4: p += std::to_string(between(0, 1) ? 22 : between(0, 1) ? 25 : 27); break;
        case 5: p += std::to_string(between(30, 37)); break;
        case 6: p += std::to_string(between(40, 47)); break;
        case 7: p += std::to_string(between(0, 1) ? between(90, 97) : between(100, 107)); break;
        case 8: p += between(0, 1) ? "38;5;" + std::to_string(palette_foreground()) : "48;5;" + std::to_string(between(0, 255)); break;
        case 9:
          p += (between(0, 1) ? "38;2;" : "48;2;") + std::to_string(between(0, 255)) + ";" +
               std::to_string(between(0, 255)) + ";" + std::to_string(between(0, 255));
          break;
        default: p += between(0, 1) ? "39" : "49";
      }
    }
    return csi(p, 'm');
  }

  std::string plain_step() {
    switch (between(0, 9)) {
      case 0: return "\r\n";
      case 1: return between(0, 3) == 0 ? unicode_text() : "\t";
      case 2: return sgr();
      case 3: return csi(std::to_string(between(0, 2)), 'K');
      case 4: return "\n";
      case 5: return "\b";
      default: return text(40);
    }
  }

  std::string full_screen_step() {
    switch (between(0, 40)) {
      case 0: return csi(std::to_string(between(1, 25)) + ";" + std::to_string(between(1, 80)), 'H');
      case 1: return csi(count(), "ABCD"[between(0, 3)]);
      case 2: {
        const int top = between(1, 20);
        return csi(std::to_string(top) + ";" + std::to_string(between(top + 1, 25)), 'r');
      }
      case 3: return csi("", 'r');
      // xterm clears the lines IL and DL bring in without the background colour
      // unless they come in at the top of the scrolling region, a distinction
      // libvterm does not make: they run on the default background.
      case 4: return "\x1b[49m" + csi(count(), 'L');
      case 5: return "\x1b[49m" + csi(count(), 'M');
      case 6: return csi(count(), '@');
      case 7: return csi(count(), 'P');
      case 8: return csi(count(), 'X');
      case 9: return csi(std::to_string(between(0, 2)), 'J');
      case 10: return csi(std::to_string(between(0, 2)), 'K');
      case 11: return "\x1b" "7";
      case 12: return "\x1b" "8" + after_restore();
      case 13: {
        static const char kLines[] = "jklmnqtuvwx";
        std::string drawn = "\x1b(0";
        const int length = between(1, 12);
        for (int i = 0; i < length; ++i) drawn.push_back(kLines[between(0, 10)]);
        return drawn + "\x1b(B";
      }
      case 14: return csi(count(), 'I');
      case 15: return csi(count(), 'Z');
      case 16: return "\x1bH";
      case 17: return csi(between(0, 1) ? "0" : "3", 'g');
      case 18:
        autowrap_ = between(0, 1) == 1;
        return csi("?7", autowrap_ ? 'h' : 'l');
      case 19: return csi("4", between(0, 1) ? 'h' : 'l');
      case 20: {
        const bool on = between(0, 1) == 1;
        return csi("?1049", on ? 'h' : 'l') + (on ? "" : after_restore());
      }
      case 21: return between(0, 1) ? "\x1bM" : between(0, 1) ? "\x1b" "D" : "\x1b" "E";
      case 22: return csi(count(), between(0, 1) ? 'S' : 'T');
      case 23: return csi(std::to_string(between(1, 25)), 'd');
      case 24: return csi(std::to_string(between(1, 80)), 'G');
      case 25: return "\r\n";
      case 26: return "\n\n\n";
      case 27: case 28: return sgr();
      case 29:
        return csi("?6", between(0, 1) ? 'h' : 'l');
      case 30: {
        // The line-drawing set as G1, shifted in and out.
        static const char kLines[] = "jklmnqtuvwx";
        std::string drawn = "\x1b)0\x0e";
        const int length = between(1, 8);
        for (int i = 0; i < length; ++i) drawn.push_back(kLines[between(0, 10)]);
        return drawn + "\x0f";
      }
      case 31: return unicode_text();
      // Relative moves far enough to meet the margins, from inside the scrolling
      // region or outside it.
      case 32: return csi(std::to_string(between(1, 30)), "ABEF"[between(0, 3)]);
      case 33: return autowrap_at_the_edge();
      case 34: return "\x1b[1;" + std::to_string(between(30, 37)) + "m" + text(6) + "\x1b[1;38;5;" +
                      std::to_string(palette_foreground()) + "m" + text(6) + "\x1b[1;38;2;" + std::to_string(between(0, 255)) +
                      ";" + std::to_string(between(0, 255)) + ";" + std::to_string(between(0, 255)) + "m" + text(6);
      // Cursor reports change nothing on the screen; in origin mode the session
      // reckons them from the margins.
      case 35: return between(0, 1) ? "\x1b[6n" : "\x1b[?6n";
      default: return text(30);
    }
  }

 private:
  std::mt19937 random_;
  bool autowrap_ = true;
};

}  // namespace

std::string generated_stream(StreamKind kind, std::uint32_t seed) {
  Generator generator(seed * 2 + (kind == StreamKind::kPlain ? 0 : 1));
  std::string out;
  const int steps = generator.between(20, 80);
  for (int i = 0; i < steps; ++i) {
    out += kind == StreamKind::kPlain ? generator.plain_step() : generator.full_screen_step();
  }
  return out;
}

}  // namespace korvel::testing
