// What a call of korvel-read asks for, read from its arguments: a key out of a set
// of keys, a line of input in a field, a choice from a menu or several from a
// check list, with where it is
// drawn and in which colours (background first, as korvel's WRC and BX take them),
// and how long it waits for a first key. Arguments that do not make such a
// request are bad usage, told in one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_names.h"
#include "tools/read/typed_text.h"
#include "tools/read/view_text.h"

namespace korvel {

// Where on the 80x25 screen, and in which colours.
struct Placement {
  int column = 1;
  int row = 1;
  std::uint8_t background = 0;
  std::uint8_t foreground = 7;
};

struct KeyRequest {
  // The keys that answer, characters as given (see typed_text.h), as WFK reads
  // its key character: "-" Escape, "+" Enter, a blank any key, any other the key
  // that types it. Empty: any key.
  std::u32string keys;
  bool index = false;  // the answer is the key's position in `keys`
  // Named as key prints it: a key's name, or a character as typed.
  std::optional<TypedKey> default_key;
};

struct LineRequest {
  Placement field;
  int width = 1;
  std::u32string default_text;  // as given (see typed_text.h)
  bool has_default = false;  // --default was given, even empty: the answer at a timeout
  bool hidden = false;
  int max = 255;
};

struct MenuRequest {
  Placement items;
  std::uint8_t bar_background = 0;
  std::uint8_t bar_foreground = 7;
  std::vector<std::string> answers;  // the items as given
  std::vector<std::string> shown;    // the same in CP437
  std::size_t width = 0;             // the widest item's, in characters
  bool index = false;
  std::size_t start = 0;             // the item the bar starts on (0-based)
  bool has_default = false;          // --default chose it: the answer at a timeout
  std::vector<bool> on;              // a check list's marks at the start (--on)
};

struct FormRequest {
  Placement labels;  // the first label's place, the labels' colours
  std::uint8_t field_background = 0;
  std::uint8_t field_foreground = 7;
  int width = 1;                            // of each field
  int max = 255;                            // characters in each field
  std::vector<std::string> shown_labels;    // CP437
  std::size_t label_width = 0;              // the longest label's
  std::vector<std::u32string> defaults;     // one a field, as given (see typed_text.h)
  std::vector<bool> hidden;                 // one a field
  bool has_default = false;                 // --default filled a field: the answer at a timeout
  int field_column() const { return labels.column + static_cast<int>(label_width) + 1; }
};

struct GaugeRequest {
  Placement bar;
  int width = 1;
};

struct ViewRequest {
  int left = 1, top = 1, right = 80, bottom = 25;  // the window, corners included
  std::uint8_t background = 0;
  std::uint8_t foreground = 7;
  std::string path;  // "-": standard input
  ViewText text;     // the file's, once read
};

struct ReadRequest {
  enum class Kind { kKey, kLine, kMenu, kCheckList, kForm, kGauge, kView } kind = Kind::kKey;
  // How long the question waits for its first key (--timeout, every kind); -1:
  // no bound.
  int timeout_ms = -1;
  KeyRequest key;
  LineRequest line;
  MenuRequest menu;  // the menu's, or the check list's
  FormRequest form;
  GaugeRequest gauge;
  ViewRequest view;
};

// The request of the arguments after the program's name; false, with a one-line
// `error`, when they make none.
bool parse_read_request(const std::vector<std::string_view>& args, ReadRequest& request, std::string& error);

}  // namespace korvel
