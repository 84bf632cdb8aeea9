// Splitting option words; see option_word.h.
#include "text/option_word.h"

namespace korvel {

// Divides an option word at its first '=' and finds its value, attached or in the next word; the
// results are views into the caller's text, which must outlive them.
OptionWord split_option_word(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

std::optional<std::string_view> option_value(const std::vector<std::string_view>& words, std::size_t& i,
                                             const OptionWord& option) {
  if (option.attached) return option.attached;
  // Stepping `i` keeps the caller's loop from reading the value as another option.
  if (i + 1 < words.size()) return words[++i];
  return std::nullopt;
}

}  // namespace korvel
