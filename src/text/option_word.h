// A command line's option words, "--name value" or "--name=value": the name and
// value a word holds, and the value taken from the next word when it holds none.
// The tools' argument readers share it; which names exist and what a missing value
// means stays with each of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace korvel {

struct OptionWord {
  std::string_view name;                      // the word up to its first '='
  std::optional<std::string_view> attached;  // what follows that '=', when there is one
};

OptionWord split_option_word(std::string_view word);

// The value of `option`, the word at `words[i]`: the attached one, or else the
// next word, which `i` then steps onto; nothing when the option is the last word.
std::optional<std::string_view> option_value(const std::vector<std::string_view>& words, std::size_t& i,
                                             const OptionWord& option);

}  // namespace korvel
