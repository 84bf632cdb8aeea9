// Learning a terminal's capabilities; see terminal_capabilities.h.
#include "terminal/terminal_capabilities.h"

#include <cstring>
#include <string_view>

#include <curses.h>
#include <term.h>

namespace korvel {
namespace {

// The sequences the painter sends, as terminfo writes them.
constexpr std::string_view kEraseCharacters = "\x1b[%p1%dX";
constexpr std::string_view kRepeat = "%p1%c\x1b[%p2%{1}%-%db";
constexpr std::string_view kEraseLine = "\x1b[K";
constexpr std::string_view kEraseDisplay = "\x1b[J";

bool has_string(const char* name, std::string_view sequence) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && std::string_view(value) == sequence;
}

bool starts_with(const char* term, std::string_view prefix) { return std::string_view(term).starts_with(prefix); }

TerminalCapabilities built_in(const char* term) {
  TerminalCapabilities known;
  if (starts_with(term, "xterm")) {
    known = {true, true, true, true, true};
  } else if (std::strcmp(term, "linux") == 0) {
    known = {true, true, false, true, true};
  } else if (starts_with(term, "tmux") || starts_with(term, "screen")) {
    known = {false, false, false, true, true};
  }
  return known;
}

}  // namespace

TerminalCapabilities terminal_capabilities(const char* term) {
  if (term == nullptr || *term == '\0') return {};
  int status = 0;
  // With a status to fill, a missing entry is reported there and not printed; no
  // descriptor is given, so nothing asks the terminal for its size.
  if (setupterm(term, -1, &status) != OK) return built_in(term);
  TerminalCapabilities found;
  found.bce = tigetflag("bce") > 0;
  found.ech = has_string("ech", kEraseCharacters);
  found.rep = has_string("rep", kRepeat);
  found.el = has_string("el", kEraseLine);
  found.ed = has_string("ed", kEraseDisplay);
  del_curterm(cur_term);
  return found;
}

TerminalCapabilities within_tmux(TerminalCapabilities outer, const char* tmux) {
  if (tmux != nullptr && *tmux != '\0') outer.rep_one_byte_only = true;
  return outer;
}

}  // namespace korvel
