// The capabilities read from this system's terminfo entries, and those built in
// for a terminal type without one.
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(TerminalCapabilities, FromTheTerminfoEntryElseBuiltIn) {
  constexpr TerminalCapabilities kAll{true, true, true, true, true};
  constexpr TerminalCapabilities kErasesOnly{false, false, false, true, true};
  struct Case {
    const char* term;
    TerminalCapabilities expected;
  };
  const Case cases[] = {
      {"xterm-256color", kAll},
      {"tmux-256color", kErasesOnly},
      {"screen", kErasesOnly},
      {"linux", {true, true, false, true, true}},
      {"vt100", {}},
      {"dumb", {}},
      // No entry: the built-in sets by the type's family.
      {"xterm-of-the-future", kAll},
      {"tmux-of-the-future", kErasesOnly},
      {"screen.of-the-future", kErasesOnly},
      {"no-such-terminal", {}},
      // A type is a name, never a file to read.
      {"/lib/terminfo/x/xterm-256color", {}},
      {"../../../../../../lib/terminfo/x/xterm-256color", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const TerminalCapabilities got = terminal_capabilities(c.term);
    EXPECT_EQ(got, c.expected) << c.term << ": bce " << got.bce << " ech " << got.ech << " rep " << got.rep << " el "
                               << got.el << " ed " << got.ed;
  }
  EXPECT_EQ(terminal_capabilities(nullptr), TerminalCapabilities{});
}

}  // namespace
}  // namespace korvel
