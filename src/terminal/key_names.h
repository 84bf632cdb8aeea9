// The names of keys, for programs that tell a script which key was pressed: an
// ordinary key is the character it types (letters in small letters) or ENTER,
// ESC, TAB, BACKSPACE, CTRL-A and the like; an extended key its PC name from the
// key table (F1, UP, PGDN, with SHIFT-, CTRL- or ALT- where the codes say so).
// The names are read back by the same table, so a name given means the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

// A key as the keyboard delivers it: `first` its code, or 0 and `second` the scan
// code of an extended key.
struct PcKey {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  bool extended() const { return first == 0; }
  bool operator==(const PcKey&) const = default;
};

// The key's name; characters are UTF-8.
std::string key_name(PcKey key);

// The key of a name (a UTF-8 character, or a name in capitals or small letters);
// false when no key is called that.
bool key_named(std::string_view name, PcKey& key);

}  // namespace korvel
