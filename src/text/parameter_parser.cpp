// The parsing operations; see parameter_parser.h.
#include "text/parameter_parser.h"

#include "text/number_reader.h"

namespace korvel {
namespace {

// Positions count from 1, with 0 for not found. The two searches are independent, so ")" may come
// before "(".
void find_parentheses(ParameterBlock& block, const TextString& command_line) {
  block.open_paren_pos = static_cast<std::int16_t>(command_line.find('('));
  block.close_paren_pos = static_cast<std::int16_t>(command_line.find(')'));
}

// The items written in a list: one more than its commas, none in an empty list.
int items_written(std::string_view list) {
  if (list.empty()) return 0;
  int commas = 0;
  for (const char c : list) commas += c == ',' ? 1 : 0;
  return commas + 1;
}

}  // namespace

ListReading parse_number_list(ParameterBlock& block, const TextString& command_line, int count) {
  block.open_paren_pos = 0;
  block.close_paren_pos = 0;
  block.param_error = false;
  find_parentheses(block, command_line);
  ListReading reading;
  if (block.open_paren_pos == 0 || block.close_paren_pos == 0) {
    block.param_error = true;
    reading.fault = block.open_paren_pos == 0 ? ListReading::Fault::kNoOpen : ListReading::Fault::kNoClose;
    return reading;
  }
  // The list between the parentheses, taken apart in place: every script line of a
  // drawing command passes here.
  const long list_length = block.close_paren_pos - block.open_paren_pos - 1;
  std::string_view list =
      list_length > 0 ? command_line.view().substr(block.open_paren_pos, static_cast<std::size_t>(list_length))
                      : std::string_view();
  const std::string_view whole_list = list;
  for (int item_number = 1; item_number <= count; ++item_number) {
    std::string_view item;
    if (item_number == count) {
      item = list;
    } else if (const std::size_t comma = list.find(','); comma != std::string_view::npos) {
      item = list.substr(0, comma);
      list.remove_prefix(comma + 1);
    }
    const NumberFault fault = text_to_number(block, TextString(item));
    if (fault != NumberFault::kNone && reading.item == 0) {
      reading.item = item_number;
      reading.item_text = item;
      reading.number_fault = fault;
    }
    block.params[item_number - 1] = static_cast<std::int16_t>(static_cast<std::uint16_t>(block.number_value));
  }
  block.param_error = reading.item != 0;
  // A failed list is told by what is wrong with its shape first, then by its first
  // item that is not a number.
  if (block.param_error) {
    reading.items = items_written(whole_list);
    if (block.close_paren_pos < block.open_paren_pos) {
      reading.fault = ListReading::Fault::kCloseFirst;
    } else if (reading.items != count) {
      reading.fault = ListReading::Fault::kItemCount;
    } else {
      reading.fault = ListReading::Fault::kNotNumber;
    }
  }
  return reading;
}

void extract_paren_argument(ParameterBlock& block, const TextString& command_line) {
  block.open_paren_pos = 0;
  block.close_paren_pos = 0;
  block.param_error = false;
  find_parentheses(block, command_line);
  // Runs even when a parenthesis is missing: without "(" the text starts at position 1, so "SB 3)"
  // gives "SB 3" along with the error.
  block.paren_argument =
      command_line.substr(block.open_paren_pos + 1, block.close_paren_pos - block.open_paren_pos - 1);
  if (block.open_paren_pos == 0 || block.close_paren_pos == 0) block.param_error = true;
}

void extract_trailing_text(ParameterBlock& block, const TextString& command_line) {
  block.close_paren_pos = static_cast<std::int16_t>(command_line.find(')'));
  // Without a ")" the position is 0 and the text is taken from the start of the line.
  block.text_argument = command_line.substr(block.close_paren_pos + 1,
                                            static_cast<long>(command_line.size()) - block.close_paren_pos);
}

}  // namespace korvel
