// Reading korvel-read's arguments; see read_request.h.
#include "tools/read/read_request.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "display/display.h"
#include "text/cp437.h"
#include "tools/read/key_choice.h"

namespace korvel {
namespace {

// The longest wait a timeout may ask for, in seconds (a little over 23 days):
// its milliseconds still fit the keyboard's wait.
constexpr long kMaxTimeoutSeconds = 2000000;
// Bounds --max alone; a field's width is bounded by the screen, so a line may be longer than its
// field.
constexpr int kMaxLineLength = 32767;

// The name includes the leading dashes. takes_value decides whether split_words may consume the
// following word.
struct KnownOption {
  std::string_view name;
  bool takes_value;
};

// An argument list sorted into options and operands, each in the order given. The views point into
// the caller's arguments, so the parsers copy whatever text a request keeps.
struct Words {
  std::vector<std::pair<std::string_view, std::string_view>> options;  // name, value
  std::vector<std::string_view> operands;
  bool has(std::string_view name) const {
    for (const auto& option : options) {
      if (option.first == name) return true;
    }
    return false;
  }
  // The last value given for `name`.
  std::string_view value(std::string_view name) const {
    // Stays empty both for an option that is absent and for one given an empty value; a caller
    // that must tell these apart asks has() first.
    std::string_view found;
    for (const auto& option : options) {
      if (option.first == name) found = option.second;
    }
    return found;
  }
};

// Options are words that begin with "--", given as "--name value" or
// "--name=value", anywhere before a word "--"; every other word is an operand
// (so "-" and "+" are keys, not options).
bool split_words(const std::vector<std::string_view>& args, std::string_view kind,
                 const std::vector<KnownOption>& known, Words& words, std::string& error) {
  bool options_end = false;
  // Word 0 is the kind of answer, which parse_request has already read.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view word = args[i];
    // The length test sends "-", "+" and "--" itself this way. The first "--" only ends the
    // options; a second one is an ordinary operand.
    if (options_end || word.size() <= 2 || word.substr(0, 2) != "--") {
      if (word == "--" && !options_end) {
        options_end = true;
      } else {
        words.operands.push_back(word);
      }
      continue;
    }
    const std::size_t equals = word.find('=');
    // Without "=" the position is npos, and substr() then takes the whole word.
    const std::string_view name = word.substr(0, equals);
    const KnownOption* match = nullptr;
    for (const KnownOption& option : known) {
      if (option.name == name) match = &option;
    }
    if (match == nullptr) {
      error = "unknown option for " + std::string(kind) + ": " + std::string(name);
      return false;
    }
    std::string_view value;
    if (!match->takes_value) {
      if (equals != std::string_view::npos) {
        error = std::string(name) + " takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, so "--default -me" works and "--default
      // --hidden" makes "--hidden" the value.
      value = args[++i];
    } else {
      error = std::string(name) + " needs a value";
      return false;
    }
    words.options.emplace_back(name, value);
  }
  return true;
}

// Succeeds only when the number uses up the whole text: "07" gives 7, while "12a" stops early and
// fails. from_chars accepts neither leading blanks nor a plus sign. A number outside low to high
// has already been stored in value when false is returned, so callers must not use it then.
bool read_number(std::string_view text, int low, int high, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  return !text.empty() && failure == std::errc() && stop == end && value >= low && value <= high;
}

// One numeric operand; `what` names it in the message.
bool read_operand(std::string_view text, std::string_view what, int low, int high, int& value, std::string& error) {
  if (read_number(text, low, high, value)) return true;
  error = std::string(what) + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
          ", not " + std::string(text);
  return false;
}

bool read_colour(std::string_view text, std::string_view what, std::uint8_t& colour, std::string& error) {
  // Read as an int first, so that 256 is refused and not wrapped to 0 by the cast.
  int value = 0;
  if (!read_operand(text, what, 0, 255, value, error)) return false;
  colour = static_cast<std::uint8_t>(value);
  return true;
}

// Seconds as a whole number or with a decimal fraction ("5", "0.25").
bool read_seconds(std::string_view text, int& milliseconds) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // One side of the point may be empty, as in "5." or ".05", but not both.
  if (whole.empty() && fraction.empty()) return false;
  long seconds = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return false;
    seconds = seconds * 10 + (c - '0');
    // Checking after each digit stops a long run of digits before it can overflow.
    if (seconds > kMaxTimeoutSeconds) return false;
  }
  long thousandths = 0;
  for (std::size_t i = 0; i < fraction.size(); ++i) {
    const char c = fraction[i];
    if (c < '0' || c > '9') return false;
    // Three decimals count, as 100, 10 and 1 ms; later ones must be digits but are dropped, so
    // "0.0019" gives 1 ms.
    if (i < 3) thousandths += (c - '0') * (i == 0 ? 100 : i == 1 ? 10 : 1);
  }
  if (seconds == kMaxTimeoutSeconds && thousandths > 0) return false;
  // The largest result, 2000000 * 1000, is below 2147483647 and so fits a 32-bit int.
  milliseconds = static_cast<int>(seconds * 1000 + thousandths);
  return true;
}

bool read_placement(std::string_view column, std::string_view row, Placement& placement, std::string& error) {
  // The column is checked first, so when both are wrong the message is about X.
  return read_operand(column, "X", 1, kScreenColumns, placement.column, error) &&
         read_operand(row, "Y", 1, kScreenRows, placement.row, error);
}

bool parse_key(const std::vector<std::string_view>& args, KeyRequest& request, std::string& error) {
  Words words;
  if (!split_words(args, "key", {{"--index", false}, {"--timeout", true}, {"--default", true}}, words, error)) {
    return false;
  }
  if (words.operands.size() > 1) {
    error = "key takes at most one word of KEYS, not " + std::to_string(words.operands.size());
    return false;
  }
  if (!words.operands.empty()) {
    request.keys = system_text_to_cp437(words.operands[0]);
    // An empty string in the request means any key, so a KEYS word that is given but empty has to
    // be refused here.
    if (request.keys.empty()) {
      error = "KEYS is empty: no key could answer";
      return false;
    }
  }
  request.index = words.has("--index");
  if (request.index && request.keys.empty()) {
    error = "--index needs KEYS";
    return false;
  }
  if (words.has("--timeout") && !read_seconds(words.value("--timeout"), request.timeout_ms)) {
    error = "--timeout takes seconds, such as 5 or 0.5, up to " + std::to_string(kMaxTimeoutSeconds) + ", not " +
            std::string(words.value("--timeout"));
    return false;
  }
  if (words.has("--default")) {
    const std::string_view name = words.value("--default");
    // Negative still means that no timeout was given: read_seconds accepts no minus sign, so 0 is
    // a real timeout and allows a default.
    if (request.timeout_ms < 0) {
      error = "--default needs --timeout";
      return false;
    }
    PcKey key;
    if (!key_named(name, key)) {
      error = "no key is called " + std::string(name);
      return false;
    }
    // Position 0 stands for no match. Without KEYS, any key that has a name will do.
    if (!request.keys.empty() && key_position(request.keys, key) == 0) {
      error = "the default key " + std::string(name) + " is not one of KEYS";
      return false;
    }
    request.default_key = key;
  }
  return true;
}

bool parse_line(const std::vector<std::string_view>& args, LineRequest& request, std::string& error) {
  Words words;
  if (!split_words(args, "line", {{"--default", true}, {"--hidden", false}, {"--max", true}}, words, error)) {
    return false;
  }
  const std::vector<std::string_view>& o = words.operands;
  if (o.size() != 5) {
    error = "line takes X Y WIDTH BG FG";
    return false;
  }
  Placement& field = request.field;
  if (!read_placement(o[0], o[1], field, error) ||
      !read_operand(o[2], "WIDTH", 1, kScreenColumns, request.width, error) ||
      !read_colour(o[3], "BG", field.background, error) || !read_colour(o[4], "FG", field.foreground, error)) {
    return false;
  }
  // The last cell is column + width - 1: a field of 10 at column 71 ends at 80 and fits, one of 11
  // does not.
  if (field.column + request.width - 1 > kScreenColumns) {
    error = "the field runs past column 80";
    return false;
  }
  if (words.has("--max") && !read_operand(words.value("--max"), "--max", 1, kMaxLineLength, request.max, error)) {
    return false;
  }
  request.hidden = words.has("--hidden");
  request.default_text = system_text_to_cp437(words.value("--default"));
  // The cut has to follow both the reading of --max and the conversion, so that the limit counts
  // CP437 characters and not the bytes of the argument.
  if (request.default_text.size() > static_cast<std::size_t>(request.max)) {
    request.default_text.resize(static_cast<std::size_t>(request.max));
  }
  return true;
}

bool parse_menu(const std::vector<std::string_view>& args, MenuRequest& request, std::string& error) {
  Words words;
  if (!split_words(args, "menu", {{"--index", false}}, words, error)) return false;
  const std::vector<std::string_view>& o = words.operands;
  // Six numbers come before the items, so the seventh operand is the first item.
  if (o.size() < 7) {
    error = "menu takes X Y BG FG BARBG BARFG and at least one ITEM";
    return false;
  }
  Placement& items = request.items;
  if (!read_placement(o[0], o[1], items, error) || !read_colour(o[2], "BG", items.background, error) ||
      !read_colour(o[3], "FG", items.foreground, error) ||
      !read_colour(o[4], "BARBG", request.bar_background, error) ||
      !read_colour(o[5], "BARFG", request.bar_foreground, error)) {
    return false;
  }
  // answers and shown grow together, so one index finds an item in both. The width comes from the
  // converted text, because an accented letter that is two bytes in UTF-8 takes one cell in CP437.
  for (std::size_t i = 6; i < o.size(); ++i) {
    request.answers.emplace_back(o[i]);
    request.shown.push_back(system_text_to_cp437(o[i]));
    request.width = std::max(request.width, request.shown.back().size());
  }
  request.index = words.has("--index");
  // Single items may be empty, but at least one must have a width.
  if (request.width == 0) {
    error = "every ITEM is empty";
    return false;
  }
  // Two items from row 24 end on 24 + 2 - 1 = 25 and fit; three do not.
  if (items.row + static_cast<int>(request.shown.size()) - 1 > kScreenRows) {
    error = "the menu runs past row 25";
    return false;
  }
  if (items.column + static_cast<int>(request.width) - 1 > kScreenColumns) {
    error = "the menu runs past column 80";
    return false;
  }
  return true;
}

// Chooses the parser by the first word and records the kind before calling it. The parser gets the
// whole list, kind included, and fills only its own part of the request.
bool parse_request(const std::vector<std::string_view>& args, ReadRequest& request, std::string& error) {
  if (args.empty()) {
    error = "a kind of answer is missing: key, line or menu";
    return false;
  }
  const std::string_view kind = args[0];
  if (kind == "key") {
    request.kind = ReadRequest::Kind::kKey;
    return parse_key(args, request.key, error);
  }
  if (kind == "line") {
    request.kind = ReadRequest::Kind::kLine;
    return parse_line(args, request.line, error);
  }
  if (kind == "menu") {
    request.kind = ReadRequest::Kind::kMenu;
    return parse_menu(args, request.menu, error);
  }
  error = "unknown kind of answer: " + std::string(kind) + " (key, line or menu)";
  return false;
}

}  // namespace

bool parse_read_request(const std::vector<std::string_view>& args, ReadRequest& request, std::string& error) {
  // Starting from the defaults keeps a reused request from carrying over old values, since the
  // parsers leave some fields alone when an option is absent and append the menu items. A failed
  // call may leave the request partly filled.
  request = ReadRequest{};
  if (parse_request(args, request, error)) return true;
  // The message quotes the words it is about: a line end or another control
  // character in one of them must not break the message's one line.
  for (char& c : error) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative there and be replaced too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return false;
}

}  // namespace korvel
