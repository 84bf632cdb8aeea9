// The PC's keys that deliver 0 and a scan code, as one table of names and codes:
// the key decoder takes the scan codes from it, and the key names (key_names.h)
// name the codes from it, so a key is called what the decoder makes of it.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvel {

// The function, cursor and editing keys, in the order of `kExtendedKeys`.
enum ExtendedKey {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kNoKey,
};

// A key's name and its scan codes: plain, with Shift, with Ctrl, with Alt (the
// PC's enhanced keyboard; Shift on a cursor key changes nothing).
struct ExtendedKeyCodes {
  std::string_view name;
  std::uint8_t plain, shift, ctrl, alt;
};
inline constexpr ExtendedKeyCodes kExtendedKeys[] = {
    {"F1", 59, 84, 94, 104},      {"F2", 60, 85, 95, 105},      {"F3", 61, 86, 96, 106},
    {"F4", 62, 87, 97, 107},      {"F5", 63, 88, 98, 108},      {"F6", 64, 89, 99, 109},
    {"F7", 65, 90, 100, 110},     {"F8", 66, 91, 101, 111},     {"F9", 67, 92, 102, 112},
    {"F10", 68, 93, 103, 113},    {"F11", 133, 135, 137, 139},  {"F12", 134, 136, 138, 140},
    {"UP", 72, 72, 141, 152},     {"DOWN", 80, 80, 145, 160},   {"LEFT", 75, 75, 115, 155},
    {"RIGHT", 77, 77, 116, 157},  {"HOME", 71, 71, 119, 151},   {"END", 79, 79, 117, 159},
    {"PGUP", 73, 73, 132, 153},   {"PGDN", 81, 81, 118, 161},   {"INS", 82, 82, 146, 162},
    {"DEL", 83, 83, 147, 163},
};

// The scan code of a key without Shift, Ctrl or Alt.
constexpr std::uint8_t plain_scan_code(ExtendedKey key) { return kExtendedKeys[key].plain; }

// Alt with a key of the typing area (Escape, then the key, on a terminal): the
// scan code of that key.
struct AltKeyCode {
  char key;
  std::uint8_t scan;
};
inline constexpr AltKeyCode kAltKeys[] = {
    {'a', 30}, {'b', 48}, {'c', 46}, {'d', 32}, {'e', 18}, {'f', 33}, {'g', 34}, {'h', 35}, {'i', 23},
    {'j', 36}, {'k', 37}, {'l', 38}, {'m', 50}, {'n', 49}, {'o', 24}, {'p', 25}, {'q', 16}, {'r', 19},
    {'s', 31}, {'t', 20}, {'u', 22}, {'v', 47}, {'w', 17}, {'x', 45}, {'y', 21}, {'z', 44},
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127},
    {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'[', 26},
};

// The scan code of Alt with `key` (a small letter, a digit, - = or [), 0 for none.
constexpr std::uint8_t alt_scan_code(char key) {
  for (const AltKeyCode& alt : kAltKeys) {
    if (alt.key == key) return alt.scan;
  }
  return 0;
}

inline constexpr std::uint8_t kShiftTabScanCode = 15;
inline constexpr std::uint8_t kCtrlAtScanCode = 3;

}  // namespace korvel
