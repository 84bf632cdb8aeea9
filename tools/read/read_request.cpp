// Reading korvel-read's arguments; see read_request.h.
#include "tools/read/read_request.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "display/display.h"
#include "text/cp437.h"
#include "text/option_word.h"
#include "tools/read/check_list.h"
#include "tools/read/key_choice.h"
#include "tools/read/typed_text.h"

namespace korvel {
namespace {

// The longest wait a timeout may ask for, in seconds (a little over 23 days):
// its milliseconds still fit the keyboard's wait.
constexpr long kMaxTimeoutSeconds = 2000000;
// Bounds --max alone; a field's width is bounded by the screen, so a line may be longer than its
// field.
constexpr int kMaxLineLength = 32767;

struct KnownOption {
  std::string_view name;
  bool takes_value;
  bool takes_text = false;  // and a text after its value: --default N TEXT
};

struct Words {
  std::vector<std::pair<std::string_view, std::string_view>> options;  // name, value
  std::vector<std::string_view> texts;  // the text of each option that takes one, in order
  std::vector<std::string_view> operands;
  bool has(std::string_view name) const {
    for (const auto& option : options) {
      if (option.first == name) return true;
    }
    return false;
  }
  // The last value given for `name`.
  std::string_view value(std::string_view name) const {
    const std::vector<std::string_view> given = values(name);
    return given.empty() ? std::string_view() : given.back();
  }
  // Every value given for `name`, in order.
  std::vector<std::string_view> values(std::string_view name) const {
    std::vector<std::string_view> found;
    for (const auto& option : options) {
      if (option.first == name) found.push_back(option.second);
    }
    return found;
  }
};

bool is_option_word(std::string_view word) { return word.size() > 2 && word.substr(0, 2) == "--"; }

// Whether `word` is one of the `known` options, with or without a value joined
// to it.
bool names_option(std::string_view word, const std::vector<KnownOption>& known) {
  if (!is_option_word(word)) return false;
  const std::string_view name = split_option_word(word).name;
  return std::any_of(known.begin(), known.end(), [&](const KnownOption& option) { return option.name == name; });
}

// Options are words that begin with "--", given as "--name value" or
// "--name=value", anywhere before a word "--"; every other word is an operand
// (so "-" and "+" are keys, not options). The word at `kind_at`, the kind, is
// neither. A value taken from the next word, and an option's text, may be any
// word but one of the kind's own options, which tells of a value left out (a
// value that is such a word is written joined: "--default=--hidden").
bool split_words(const std::vector<std::string_view>& args, std::size_t kind_at, std::string_view kind,
                 const std::vector<KnownOption>& known, Words& words, std::string& error) {
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i == kind_at) continue;
    const std::string_view word = args[i];
    if (options_end || !is_option_word(word)) {
      if (word == "--" && !options_end) {
        options_end = true;
      } else {
        words.operands.push_back(word);
      }
      continue;
    }
    const OptionWord option_word = split_option_word(word);
    const std::string_view name = option_word.name;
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
      if (option_word.attached) {
        error = std::string(name) + " takes no value";
        return false;
      }
    } else if (const std::optional<std::string_view> given = option_value(args, i, option_word)) {
      value = *given;
      if (!option_word.attached && names_option(value, known)) {
        error = std::string(name) + " needs a value, not the option " + std::string(value);
        return false;
      }
    } else {
      error = std::string(name) + " needs a value";
      return false;
    }
    if (match->takes_text) {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a text after its value";
        return false;
      }
      const std::string_view text = args[++i];
      if (names_option(text, known)) {
        error = std::string(name) + " " + std::string(value) + " needs a text, not the option " + std::string(text);
        return false;
      }
      words.texts.push_back(text);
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

bool read_colour(std::string_view text, std::string_view what, int high, std::uint8_t& colour, std::string& error) {
  int value = 0;
  if (!read_operand(text, what, 0, high, value, error)) return false;
  colour = static_cast<std::uint8_t>(value);
  return true;
}

// A background is one of the PC's eight; a foreground 0 to 15, or above for
// blinking as korvel's WRC takes it.
bool read_background(std::string_view text, std::string_view what, std::uint8_t& colour, std::string& error) {
  return read_colour(text, what, 7, colour, error);
}

bool read_foreground(std::string_view text, std::string_view what, std::uint8_t& colour, std::string& error) {
  return read_colour(text, what, 255, colour, error);
}

// Seconds as a whole number or with a decimal fraction ("5", "0.25").
// The key a name given to --default stands for: a key's name, or a character
// that key prints as typed (one the PC lacks, a byte that is no UTF-8).
bool key_called(std::string_view name, TypedKey& key) {
  PcKey code;
  if (key_named(name, code)) {
    key = typed_key(code);
    return true;
  }
  const std::u32string text = typed_text(name);
  if (text.size() != 1 || !(pc_lacks(text[0]) || is_lone_byte(text[0]))) return false;
  key = typed_key({is_lone_byte(text[0]) ? shown_code(text[0]) : std::uint8_t{'?'}, 0}, name);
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

bool parse_key(const Words& words, ReadRequest& whole, std::string& error) {
  KeyRequest& request = whole.key;
  if (words.operands.size() > 1) {
    error = "key takes at most one word of KEYS, not " + std::to_string(words.operands.size());
    return false;
  }
  if (!words.operands.empty()) {
    request.keys = typed_text(words.operands[0]);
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
  if (words.has("--default")) {
    const std::string_view name = words.value("--default");
    if (whole.timeout_ms < 0) {
      error = "--default needs --timeout";
      return false;
    }
    TypedKey key;
    if (!key_called(name, key)) {
      error = "no key is called " + std::string(name);
      return false;
    }
    if (!request.keys.empty() && key_position(request.keys, key) == 0) {
      error = "the default key " + std::string(name) + " is not one of KEYS";
      return false;
    }
    request.default_key = key;
  }
  return true;
}

// The operands X Y WIDTH BG FG of a row of WIDTH cells that `kind` draws (a
// line's field, a gauge's bar); `what` names it in the message of a row that runs
// past the screen's edge.
bool read_row_operands(const Words& words, std::string_view kind, std::string_view what, Placement& at, int& width,
                       std::string& error) {
  const std::vector<std::string_view>& o = words.operands;
  if (o.size() != 5) {
    error = std::string(kind) + " takes X Y WIDTH BG FG";
    return false;
  }
  if (!read_placement(o[0], o[1], at, error) || !read_operand(o[2], "WIDTH", 1, kScreenColumns, width, error) ||
      !read_background(o[3], "BG", at.background, error) || !read_foreground(o[4], "FG", at.foreground, error)) {
    return false;
  }
  if (at.column + width - 1 > kScreenColumns) {
    error = "the " + std::string(what) + " runs past column 80";
    return false;
  }
  return true;
}

bool parse_line(const Words& words, ReadRequest& whole, std::string& error) {
  LineRequest& request = whole.line;
  if (!read_row_operands(words, "line", "field", request.field, request.width, error)) return false;
  if (words.has("--max") && !read_operand(words.value("--max"), "--max", 1, kMaxLineLength, request.max, error)) {
    return false;
  }
  request.hidden = words.has("--hidden");
  request.has_default = words.has("--default");
  const std::string_view default_text = words.value("--default");
  if (default_text.find_first_of("\r\n") != std::string_view::npos) {
    error = "--default holds a line end: an answer is one line";
    return false;
  }
  request.default_text = typed_text(default_text);
  if (request.default_text.size() > static_cast<std::size_t>(request.max)) {
    request.default_text.resize(static_cast<std::size_t>(request.max));
  }
  return true;
}

// The item that an option (`--default`, `--on`) names, `wanted`: its text as
// given or, with --index, its number.
bool read_item(std::string_view option, std::string_view wanted, const MenuRequest& request, std::size_t& item,
               std::string& error) {
  if (request.index) {
    int number = 0;
    if (!read_operand(wanted, option, 1, static_cast<int>(request.answers.size()), number, error)) return false;
    item = static_cast<std::size_t>(number - 1);
    return true;
  }
  const auto found = std::find(request.answers.begin(), request.answers.end(), wanted);
  if (found == request.answers.end()) {
    error = std::string(option) + " " + std::string(wanted) + ": no ITEM is that";
    return false;
  }
  item = static_cast<std::size_t>(found - request.answers.begin());
  return true;
}

// The items of a menu or a check list, one a row from X,Y, each `mark_width`
// cells of a mark before its text; the bar on --default.
bool parse_items(const Words& words, std::string_view kind, int mark_width, MenuRequest& request,
                 std::string& error) {
  const std::vector<std::string_view>& o = words.operands;
  if (o.size() < 7) {
    error = std::string(kind) + " takes X Y BG FG BARBG BARFG and at least one ITEM";
    return false;
  }
  Placement& items = request.items;
  if (!read_placement(o[0], o[1], items, error) || !read_background(o[2], "BG", items.background, error) ||
      !read_foreground(o[3], "FG", items.foreground, error) ||
      !read_background(o[4], "BARBG", request.bar_background, error) ||
      !read_foreground(o[5], "BARFG", request.bar_foreground, error)) {
    return false;
  }
  for (std::size_t i = 6; i < o.size(); ++i) {
    if (o[i].find_first_of("\r\n") != std::string_view::npos) {
      error = "ITEM " + std::to_string(i - 5) + " holds a line end: an answer is one line";
      return false;
    }
    request.answers.emplace_back(o[i]);
    request.shown.push_back(system_text_to_cp437(o[i]));
    request.width = std::max(request.width, request.shown.back().size());
  }
  request.index = words.has("--index");
  if (request.width == 0) {
    error = "every ITEM is empty";
    return false;
  }
  if (items.row + static_cast<int>(request.shown.size()) - 1 > kScreenRows) {
    error = "the " + std::string(kind) + " runs past row 25";
    return false;
  }
  if (items.column + mark_width + static_cast<int>(request.width) - 1 > kScreenColumns) {
    error = "the " + std::string(kind) + " runs past column 80";
    return false;
  }
  request.has_default = words.has("--default");
  return !request.has_default || read_item("--default", words.value("--default"), request, request.start, error);
}

bool parse_menu(const Words& words, ReadRequest& whole, std::string& error) {
  return parse_items(words, "menu", 0, whole.menu, error);
}

bool parse_check_list(const Words& words, ReadRequest& whole, std::string& error) {
  MenuRequest& request = whole.menu;
  if (!parse_items(words, "checklist", kCheckMarkWidth, request, error)) return false;
  request.on.assign(request.answers.size(), false);
  for (const std::string_view wanted : words.values("--on")) {
    std::size_t item = 0;
    if (!read_item("--on", wanted, request, item, error)) return false;
    request.on[item] = true;
  }
  return true;
}

// The field number of a --default or --hidden of a form.
bool read_field_number(std::string_view text, std::string_view what, std::size_t count, std::size_t& field,
                       std::string& error) {
  int number = 0;
  if (!read_operand(text, what, 1, static_cast<int>(count), number, error)) return false;
  field = static_cast<std::size_t>(number - 1);
  return true;
}

bool parse_form(const Words& words, ReadRequest& whole, std::string& error) {
  FormRequest& request = whole.form;
  const std::vector<std::string_view>& o = words.operands;
  if (o.size() < 8) {
    error = "form takes X Y WIDTH BG FG FIELDBG FIELDFG and at least one LABEL";
    return false;
  }
  Placement& labels = request.labels;
  if (!read_placement(o[0], o[1], labels, error) ||
      !read_operand(o[2], "WIDTH", 1, kScreenColumns, request.width, error) ||
      !read_background(o[3], "BG", labels.background, error) ||
      !read_foreground(o[4], "FG", labels.foreground, error) ||
      !read_background(o[5], "FIELDBG", request.field_background, error) ||
      !read_foreground(o[6], "FIELDFG", request.field_foreground, error)) {
    return false;
  }
  for (std::size_t i = 7; i < o.size(); ++i) {
    request.shown_labels.push_back(system_text_to_cp437(o[i]));
    request.label_width = std::max(request.label_width, request.shown_labels.back().size());
  }
  const std::size_t count = request.shown_labels.size();
  if (labels.row + static_cast<int>(count) - 1 > kScreenRows) {
    error = "the form runs past row 25";
    return false;
  }
  if (request.field_column() + request.width - 1 > kScreenColumns) {
    error = "the form runs past column 80";
    return false;
  }
  request.defaults.assign(count, std::u32string());
  request.hidden.assign(count, false);
  const std::vector<std::string_view> numbers = words.values("--default");
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::size_t field = 0;
    if (!read_field_number(numbers[i], "--default", count, field, error)) return false;
    if (words.texts[i].find_first_of("\r\n") != std::string_view::npos) {
      error = "--default " + std::string(numbers[i]) + " holds a line end: an answer is one line";
      return false;
    }
    request.defaults[field] = typed_text(words.texts[i]);
    if (request.defaults[field].size() > static_cast<std::size_t>(request.max)) {
      request.defaults[field].resize(static_cast<std::size_t>(request.max));
    }
    request.has_default = true;
  }
  for (const std::string_view number : words.values("--hidden")) {
    std::size_t field = 0;
    if (!read_field_number(number, "--hidden", count, field, error)) return false;
    request.hidden[field] = true;
  }
  return true;
}

bool parse_gauge(const Words& words, ReadRequest& whole, std::string& error) {
  return read_row_operands(words, "gauge", "gauge", whole.gauge.bar, whole.gauge.width, error);
}

bool parse_view(const Words& words, ReadRequest& whole, std::string& error) {
  ViewRequest& request = whole.view;
  const std::vector<std::string_view>& o = words.operands;
  if (o.size() != 7) {
    error = "view takes X1 Y1 X2 Y2 BG FG FILE";
    return false;
  }
  if (!read_operand(o[0], "X1", 1, kScreenColumns, request.left, error) ||
      !read_operand(o[1], "Y1", 1, kScreenRows, request.top, error) ||
      !read_operand(o[2], "X2", 1, kScreenColumns, request.right, error) ||
      !read_operand(o[3], "Y2", 1, kScreenRows, request.bottom, error) ||
      !read_background(o[4], "BG", request.background, error) ||
      !read_foreground(o[5], "FG", request.foreground, error)) {
    return false;
  }
  if (request.right < request.left || request.bottom < request.top) {
    error = "X2,Y2 is left of or above X1,Y1";
    return false;
  }
  if (o[6].empty()) {
    error = "FILE is empty: a file's name, or - for standard input";
    return false;
  }
  request.path = std::string(o[6]);
  return true;
}

// A kind of answer: its name, the options it takes besides --timeout, which every
// kind takes, and how its words make a request.
struct KindRule {
  std::string_view name;
  ReadRequest::Kind kind;
  std::vector<KnownOption> options;
  bool (*parse)(const Words& words, ReadRequest& request, std::string& error);
};

const std::vector<KindRule>& kind_rules() {
  static const std::vector<KindRule> rules = {
      {"key", ReadRequest::Kind::kKey, {{"--index", false}, {"--default", true}}, parse_key},
      {"line", ReadRequest::Kind::kLine, {{"--default", true}, {"--hidden", false}, {"--max", true}}, parse_line},
      {"menu", ReadRequest::Kind::kMenu, {{"--index", false}, {"--default", true}}, parse_menu},
      {"checklist",
       ReadRequest::Kind::kCheckList,
       {{"--index", false}, {"--default", true}, {"--on", true}},
       parse_check_list},
      {"form", ReadRequest::Kind::kForm, {{"--default", true, true}, {"--hidden", true}}, parse_form},
      {"gauge", ReadRequest::Kind::kGauge, {}, parse_gauge},
      {"view", ReadRequest::Kind::kView, {}, parse_view},
  };
  return rules;
}

std::vector<KnownOption> options_of(const KindRule& rule) {
  std::vector<KnownOption> options = rule.options;
  options.push_back({"--timeout", true});
  return options;
}

// "key, line, menu, checklist, form, gauge or view"
std::string kind_names() {
  std::string names;
  const std::vector<KindRule>& rules = kind_rules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (i > 0) names += i + 1 == rules.size() ? " or " : ", ";
    names += rules[i].name;
  }
  return names;
}

// The words before `at` are all options of `known` with their values.
bool only_options_before(const std::vector<std::string_view>& args, std::size_t at,
                         const std::vector<KnownOption>& known) {
  std::size_t i = 0;
  while (i < at) {
    const std::string_view word = args[i];
    if (!is_option_word(word)) return false;
    const OptionWord option_word = split_option_word(word);
    const auto option = std::find_if(known.begin(), known.end(),
                                     [&option_word](const KnownOption& o) { return o.name == option_word.name; });
    i += option != known.end() && option->takes_value && !option_word.attached ? 2 : 1;
    if (option != known.end() && option->takes_text) ++i;
  }
  return i == at;
}

// The kind is the first word that names one and is not the value of an option
// before it: options may stand before the kind too.
const KindRule* find_kind(const std::vector<std::string_view>& args, std::size_t& at) {
  for (at = 0; at < args.size(); ++at) {
    for (const KindRule& rule : kind_rules()) {
      if (args[at] == rule.name && only_options_before(args, at, options_of(rule))) return &rule;
    }
  }
  return nullptr;
}

// The first word that is neither an option nor, for some kind, an option's value;
// empty when there is none.
std::string_view first_operand(const std::vector<std::string_view>& args) {
  const auto takes_value = [](std::string_view name) {
    for (const KindRule& rule : kind_rules()) {
      for (const KnownOption& option : options_of(rule)) {
        if (option.name == name && option.takes_value) return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!is_option_word(args[i])) return args[i];
    if (!split_option_word(args[i]).attached && takes_value(args[i])) ++i;
  }
  return {};
}

bool parse_request(const std::vector<std::string_view>& args, ReadRequest& request, std::string& error) {
  std::size_t at = 0;
  const KindRule* rule = find_kind(args, at);
  if (rule == nullptr) {
    const std::string_view word = first_operand(args);
    error = word.empty() ? "a kind of answer is missing: " + kind_names()
                         : "unknown kind of answer: " + std::string(word) + " (" + kind_names() + ")";
    return false;
  }
  Words words;
  if (!split_words(args, at, rule->name, options_of(*rule), words, error)) return false;
  request.kind = rule->kind;
  if (words.has("--timeout") && !read_seconds(words.value("--timeout"), request.timeout_ms)) {
    error = "--timeout takes seconds, such as 5 or 0.5, up to " + std::to_string(kMaxTimeoutSeconds) + ", not " +
            std::string(words.value("--timeout"));
    return false;
  }
  return rule->parse(words, request, error);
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
