// The paint style that the environment asks for (the painter's output itself is
// read back by libvterm in the terminal tests).
#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace korvel {
namespace {

// One environment and the style expected from it. An empty optional means the variable is unset,
// which differs from a variable set to an empty string.
struct StyleCase {
  std::optional<std::string> lc_all, lc_ctype, lang, colorterm, no_color;
  ColourMode colour;
  bool utf8;
};

// The 1 lets `setenv` replace a value left by the previous case or inherited from the caller;
// without it the old value would stay.
void set(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(PaintStyle, FromTheEnvironment) {
  // LC_ALL outranks LC_CTYPE, which outranks LANG: "C" over two UTF-8 names expects `utf8` false.
  // NO_COLOR set to "1" beats "truecolor", but set to an empty string it leaves colour on.
  const StyleCase cases[] = {
      {{}, {}, {}, {}, {}, ColourMode::kAnsi16, false},
      {{}, {}, "en_GB.UTF-8", {}, {}, ColourMode::kAnsi16, true},
      {{}, {}, "de_DE.utf8@euro", "truecolor", {}, ColourMode::kTrueColour, true},
      {{}, "C.UTF-8", "en_US.ISO-8859-1", "24bit", {}, ColourMode::kTrueColour, true},
      {"C", "C.UTF-8", "en_US.UTF-8", {}, {}, ColourMode::kAnsi16, false},
      {"", {}, "POSIX", "yes", {}, ColourMode::kAnsi16, false},
      {{}, {}, "en_US.UTF-8", "truecolor", "1", ColourMode::kNone, true},
      {{}, {}, "en_US.UTF-8", {}, "", ColourMode::kAnsi16, true},
  };
  for (const StyleCase& c : cases) {
    set("LC_ALL", c.lc_all);
    set("LC_CTYPE", c.lc_ctype);
    set("LANG", c.lang);
    set("COLORTERM", c.colorterm);
    set("NO_COLOR", c.no_color);
    // Read only once all five variables are in place, since the result depends on their
    // combination.
    const PaintStyle style = paint_style_from_environment();
    EXPECT_EQ(style.colour, c.colour) << c.lang.value_or("(no LANG)") << " " << c.colorterm.value_or("");
    EXPECT_EQ(style.utf8, c.utf8) << c.lc_all.value_or("-") << " " << c.lc_ctype.value_or("-") << " "
                                  << c.lang.value_or("-");
  }
  // The environment belongs to the whole process, so the last case's values would otherwise reach
  // later tests.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "COLORTERM", "NO_COLOR"}) unsetenv(name);
}

}  // namespace
}  // namespace korvel
