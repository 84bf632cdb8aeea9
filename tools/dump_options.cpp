// Reading the dump command's arguments; see dump_options.h.
#include "tools/dump_options.h"

#include <charconv>

#include "text/option_word.h"
#include "tools/screen_dump.h"
#include "tools/screen_picture.h"

namespace korvel {
namespace {

// Takes the value of `name` from words[i] ("--name=value") or from the word after
// it ("--name value"); false when words[i] is not that option. An empty value
// counts as missing. The short "-o" takes its value only from the next word.
bool take_option(const std::vector<std::string_view>& words, std::size_t& i, std::string_view name,
                 std::string& value, bool& missing) {
  const OptionWord option = split_option_word(words[i]);
  if (option.name != name || (option.attached && name.size() <= 2)) return false;
  value = std::string(option_value(words, i, option).value_or(std::string_view()));
  missing = value.empty();
  return true;
}

// The number must fill the whole text: "2x" stops before the end, and one too large for an int
// sets the failure. A number that is merely out of range, such as 0, is already in `scale` when
// this returns false.
bool read_scale(const std::string& text, int& scale) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, scale);
  return failure == std::errc() && stop == end && scale >= 1 && scale <= kMaxPictureScale;
}

}  // namespace

bool parse_dump_options(const std::vector<std::string_view>& words, DumpOptions& options, std::string& error) {
  std::string scale_text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool missing = false;
    std::string_view name;
    for (const auto& [option, value] : {std::pair<std::string_view, std::string*>{"--format", &options.format},
                                        {"--scale", &scale_text},
                                        {"--font", &options.font},
                                        {"--output", &options.output},
                                        {"-o", &options.output}}) {
      if (take_option(words, i, option, *value, missing)) {
        name = option;
        break;
      }
    }
    if (name.empty()) {
      error = "unknown argument to dump: " + std::string(words[i]);
      return false;
    }
    if (missing) {
      error = std::string(name) + " needs a value";
      return false;
    }
  }
  if (!is_dump_format(options.format)) {
    error = "unknown dump format: " + options.format;
    return false;
  }
  if (options.format != "png" && (!scale_text.empty() || !options.font.empty())) {
    error = "--scale and --font are for --format png";
    return false;
  }
  if (!scale_text.empty() && !read_scale(scale_text, options.scale)) {
    error = "--scale takes a whole number from 1 to " + std::to_string(kMaxPictureScale) + ", not " + scale_text;
    return false;
  }
  return true;
}

}  // namespace korvel
