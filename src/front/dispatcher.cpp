// Keyword extraction and dispatch; see dispatcher.h.
#include "front/dispatcher.h"

#include "front/keyword_table.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

BoundedText<4> keyword_of(const TextString& text) {
  return BoundedText<4>(trim_left(upper_case(trim_right(text, " "))));
}

}  // namespace

BoundedText<4> command_keyword(const TextString& command_text) {
  const TextString s = command_text;
  const std::size_t p = s.find('(');
  const TextString head = p <= 1 ? TextString() : s.substr(1, static_cast<long>(p) - 1);
  BoundedText<4> keyword = keyword_of(head);
  if (keyword.empty()) keyword = keyword_of(s.substr(1, 4));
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
