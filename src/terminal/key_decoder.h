// The key decoder: turns the bytes a terminal sends for a key into the codes a PC
// keyboard delivers (an ordinary key one code, an extended key 0 and its scan
// code). It knows the escape sequences of xterm-like terminals (CSI and SS3 forms
// with the xterm modifier parameter, rxvt's suffixes) and of the Linux console,
// Escape followed by a letter as Alt+letter, and UTF-8. It also names each key as
// the terminal sent it, and reads the reports of pastes, focus and the mouse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvel {

// A key as the terminal named it, for a program that passes keys on to another
// terminal (the session host): the first ones in the order of the PC's extended
// keys.
enum class KeyName : std::uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kNone,  // a character
  kEnter, kTab, kBackspace, kEscape,
  kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4, kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9,
  kKeypadMultiply, kKeypadPlus, kKeypadComma, kKeypadMinus, kKeypadPeriod, kKeypadDivide, kKeypadEnter,
  kKeypadEqual,
};

// What a terminal reports that is no key: the start and end of a bracketed paste,
// focus gained and lost, and a mouse event (SGR or X10 encoding).
enum class TerminalReport : std::uint8_t { kNone, kPasteStart, kPasteEnd, kFocusIn, kFocusOut, kMouse };

// A mouse report: its button number as SGR sends it (button, wheel, modifier and
// motion bits), the cell (1-based) and whether it is a release.
struct MouseReport {
  int button = 0;
  int column = 0, row = 0;
  bool release = false;
};

struct DecodedKey {
  enum class Kind {
    kKey,         // `codes` holds one or two codes
    kDropped,     // an unknown sequence: `length` bytes to skip, no key
    kIncomplete,  // the bytes may be the start of a sequence: wait for more
    kOverlong,    // a sequence longer than any key: `length` bytes to skip, and the
                  // rest of the sequence with them, however late it comes
  };
  Kind kind = Kind::kIncomplete;
  std::size_t length = 0;  // bytes taken
  std::uint8_t codes[2] = {0, 0};
  int code_count = 0;
  // The key as the terminal named it (kKey only): a named key, else `character`,
  // a Unicode character or, with `raw`, a byte that is no UTF-8; the modifiers as
  // xterm counts them (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
  KeyName name = KeyName::kNone;
  char32_t character = 0;
  bool raw = false;
  int modifiers = 0;
  // A report (kDropped: no key for the PC).
  TerminalReport report = TerminalReport::kNone;
  MouseReport mouse;
};

// The longest escape sequence that can be a key. The decoder never looks further
// into a sequence, so what it makes of one does not depend on how its bytes were
// split between reads.
inline constexpr std::size_t kLongestSequence = 32;

// Decodes the key at the start of `bytes` (not empty). `complete`: no more bytes
// will follow the ones given soon enough to belong to this key, so nothing is
// incomplete: a lone Escape is the Escape key, a cut-off sequence is dropped.
DecodedKey decode_key(std::string_view bytes, bool complete);

// The bytes between the introducer and the final byte of a sequence (parameter and
// intermediate bytes), and the final bytes that end one.
inline bool is_sequence_middle_byte(char c) { return c >= 0x20 && c <= 0x3F; }
inline bool is_sequence_final_byte(char c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace korvel
