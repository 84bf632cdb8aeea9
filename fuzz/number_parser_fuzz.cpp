// Fuzz target: the number reader and the parsing operations on one command line
// (the input, cut to 255 characters as every line is). Checked: the reader's value
// reads back the same from its own forms; the parser tells a missing parenthesis
// exactly when one is missing, and takes exactly the text between and after them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/number_reader.h"
#include "text/parameter_parser.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check_number(std::string_view text) {
  korvel::ParameterBlock block;
  text_to_number(block, korvel::TextString(text));
  if (block.number_error) {
    require(block.number_value == 0);
    return;
  }
  // Every value reads back from its hexadecimal pattern, and from its decimal form
  // but for -2147483648, which has none (its magnitude is past the decimal range).
  char pattern[16];
  std::snprintf(pattern, sizeof pattern, "$%X", static_cast<unsigned>(block.number_value));
  for (const std::string& again_text : {std::string(pattern), std::to_string(block.number_value)}) {
    if (again_text == "-2147483648") continue;
    korvel::ParameterBlock again;
    text_to_number(again, korvel::TextString(again_text));
    require(!again.number_error && again.number_value == block.number_value);
  }
}

void check_parser(const korvel::TextString& line, int count) {
  const std::string_view text = line.view();
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')');
  const bool both = open != std::string_view::npos && close != std::string_view::npos;

  korvel::ParameterBlock block;
  require(parse_number_list(block, line, count).parentheses_missing() == !both);
  if (!both) require(block.param_error);

  korvel::ParameterBlock paren;
  extract_paren_argument(paren, line);
  require(paren.param_error == !both);
  if (both) require(paren.paren_argument.view() == (close > open ? text.substr(open + 1, close - open - 1) : ""));

  korvel::ParameterBlock trailing;
  extract_trailing_text(trailing, line);
  const std::string_view after = close == std::string_view::npos ? text : text.substr(close + 1);
  require(trailing.text_argument.view() == after.substr(0, korvel::BoundedText<80>::capacity));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_number(text);
  check_parser(korvel::TextString(text), 1 + data[0] % 9);
  return 0;
}
