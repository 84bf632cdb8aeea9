// Keyword extraction and dispatch; see dispatcher.h.
#include "front/dispatcher.h"

#include "front/keyword_table.h"

namespace korvel {
namespace {

// The keyword in a piece of a command: its blanks at both ends trimmed, in
// capitals, cut to four characters. Worked on in place, since every script line
// passes here.
BoundedText<4> keyword_of(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  BoundedText<4> keyword;
  for (const char c : text.substr(0, BoundedText<4>::capacity)) {
    keyword.append(c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c);
  }
  return keyword;
}

}  // namespace

BoundedText<4> command_keyword(const TextString& command_text) {
  const std::string_view s = command_text.view();
  const std::size_t p = command_text.find('(');
  BoundedText<4> keyword = keyword_of(p <= 1 ? std::string_view() : s.substr(0, p - 1));
  if (keyword.empty()) keyword = keyword_of(s.substr(0, 4));
  return keyword;
}

void dispatch_command(RunState& run, const TextString& command_text) {
  const BoundedText<4> keyword = command_keyword(command_text);
  for (const KeywordEntry& entry : keyword_table()) {
    if (keyword == entry.keyword) {
      entry.run(run);
      return;
    }
  }
}

void switch_echo(RunState& run) { run.echo_on = !run.echo_on; }

void halt_program(RunState& run) { run.ended = true; }

}  // namespace korvel
