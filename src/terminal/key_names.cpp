// Naming keys from the key table; see key_names.h.
#include "terminal/key_names.h"

#include "terminal/pc_keys.h"
#include "text/cp437.h"

namespace korvel {
namespace {

// Turns a key code into a name and a name back into a code. Naming splits on whether the key is
// extended: ordinary codes are named by rule, scan codes by searching the key tables. The way back
// has no table of its own: it names each possible key in turn and compares, so both directions
// agree.
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27;

char small_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ordinary_name(std::uint8_t code) {
  // These four must be picked out first: all lie below 32, so 8 would otherwise become CTRL-H.
  switch (code) {
    case kBackspace: return "BACKSPACE";
    case kTab: return "TAB";
    case kEnter: return "ENTER";
    case kEscape: return "ESC";
    default: break;
  }
  // Ctrl with a letter or with one of @ [ \ ] ^ _ gives the code 64 below it.
  if (code < 32) return std::string("CTRL-") + static_cast<char>(code + 64);
  std::string name;
  append_utf8(name, cp437_to_unicode(static_cast<std::uint8_t>(small_letter(static_cast<char>(code)))));
  return name;
}

std::string extended_name(std::uint8_t scan) {
  for (const ExtendedKeyCodes& key : kExtendedKeys) {
    const std::string name(key.name);
    // Plain is tested first, so a scan code that a key shares between its plain and shifted forms
    // gets the bare name.
    if (scan == key.plain) return name;
    if (scan == key.shift) return "SHIFT-" + name;
    if (scan == key.ctrl) return "CTRL-" + name;
    if (scan == key.alt) return "ALT-" + name;
  }
  for (const AltKeyCode& alt : kAltKeys) {
    // Digits and = sort below 'a' and stay as they are; 'x' becomes ALT-X.
    if (scan == alt.scan) return std::string("ALT-") + static_cast<char>(alt.key >= 'a' ? alt.key - 'a' + 'A' : alt.key);
  }
  if (scan == kShiftTabScanCode) return "SHIFT-TAB";
  if (scan == kCtrlAtScanCode) return "CTRL-@";
  // No key of the table gives it: a display file may hold any code.
  return "SCAN-" + std::to_string(scan);
}

// Folds ASCII letters only; the bytes of other UTF-8 characters must match exactly.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (small_letter(a[i]) != small_letter(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string key_name(PcKey key) { return key.extended() ? extended_name(key.second) : ordinary_name(key.first); }

bool key_named(std::string_view name, PcKey& key) {
  for (int extended = 0; extended < 2; ++extended) {
    // Ordinary codes start at 1 because a first byte of 0 marks an extended key.
    for (int code = extended == 0 ? 1 : 0; code < 256; ++code) {
      const PcKey candidate = extended == 0 ? PcKey{static_cast<std::uint8_t>(code), 0}
                                            : PcKey{0, static_cast<std::uint8_t>(code)};
      // The first match wins: "y" and "Y" both give 89, the capital, never 121. Without a match
      // `key` is left untouched.
      if (same_name(key_name(candidate), name)) {
        key = candidate;
        return true;
      }
    }
  }
  return false;
}

}  // namespace korvel
