// The decoding table of keys; see key_decoder.h.
#include "terminal/key_decoder.h"

#include "terminal/csi_parameters.h"
#include "terminal/pc_keys.h"
#include "text/cp437.h"

namespace korvel {
namespace {

constexpr char kEscape = '\x1b';

// The extended keys are named as KeyName names them.
static_assert(static_cast<int>(KeyName::kDelete) == kDelete && static_cast<int>(KeyName::kNone) == kNoKey);

// Modifier bits as the xterm parameter gives them less one.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

DecodedKey key(std::size_t length, std::uint8_t code) {
  DecodedKey k;
  k.kind = DecodedKey::Kind::kKey;
  k.length = length;
  k.codes[0] = code;
  k.code_count = 1;
  k.character = code;
  return k;
}

// A key that the terminal names, with its PC code.
DecodedKey named(DecodedKey k, KeyName name, int modifiers = 0) {
  k.name = name;
  k.modifiers = modifiers;
  return k;
}

// A character typed with Alt (Escape and the character), with its PC code.
DecodedKey with_alt(DecodedKey k, char32_t character) {
  k.character = character;
  k.modifiers = kAlt;
  return k;
}

DecodedKey extended(std::size_t length, std::uint8_t scan) {
  DecodedKey k = key(length, 0);
  k.codes[1] = scan;
  k.code_count = 2;
  return k;
}

DecodedKey dropped(std::size_t length) {
  DecodedKey k;
  k.kind = DecodedKey::Kind::kDropped;
  k.length = length;
  return k;
}

DecodedKey incomplete() { return DecodedKey{}; }

DecodedKey report(std::size_t length, TerminalReport what) {
  DecodedKey k = dropped(length);
  k.report = what;
  return k;
}

DecodedKey overlong(std::size_t length) {
  DecodedKey k = dropped(length);
  k.kind = DecodedKey::Kind::kOverlong;
  return k;
}

// The PC gives Alt precedence over Ctrl, and Ctrl over Shift.
DecodedKey extended_key(std::size_t length, ExtendedKey which, int modifiers) {
  if (which == kNoKey) return dropped(length);
  const ExtendedKeyCodes& codes = kExtendedKeys[which];
  const std::uint8_t scan = (modifiers & (kAlt | kMeta)) ? codes.alt
                            : (modifiers & kCtrl)        ? codes.ctrl
                            : (modifiers & kShift)       ? codes.shift
                                                         : codes.plain;
  return named(extended(length, scan), static_cast<KeyName>(which), modifiers);
}

// The key of a final letter that both CSI and SS3 forms use.
ExtendedKey letter_key(char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    default: return kNoKey;
  }
}

// The key of "CSI number ~" (xterm, the Linux console; rxvt's shifted F3-F10).
ExtendedKey tilde_key(int number, int& modifiers) {
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11: case 12: case 13: case 14: case 15: return static_cast<ExtendedKey>(kF1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<ExtendedKey>(kF6 + number - 17);
    case 23: return kF11;
    case 24: return kF12;
    case 25: case 26: modifiers |= kShift; return static_cast<ExtendedKey>(kF3 + number - 25);
    case 28: case 29: modifiers |= kShift; return static_cast<ExtendedKey>(kF5 + number - 28);
    case 31: case 32: case 33: case 34: modifiers |= kShift; return static_cast<ExtendedKey>(kF7 + number - 31);
    default: return kNoKey;
  }
}

// A key's parameters are at most two numbers, the key's and the xterm modifier;
// a key has no private leader and no sub-parameters.
bool key_parameters(const CsiParameters& p) { return p.leader() == 0 && p.numbers_only() && p.count() <= 2; }

int modifiers_of(const CsiParameters& p) { return p.count() == 2 && p.number(1) > 1 ? p.number(1) - 1 : 0; }

DecodedKey decode_csi_key(std::size_t length, std::string_view parameters, char final) {
  const CsiParameters p(parameters);
  if (!key_parameters(p)) return dropped(length);
  int modifiers = modifiers_of(p);
  switch (final) {
    case '~': case '$': case '^': case '@': {
      if (p.count() == 0) return dropped(length);
      if (final == '~' && p.count() == 1 && (p.number(0) == 200 || p.number(0) == 201)) {
        return report(length, p.number(0) == 200 ? TerminalReport::kPasteStart : TerminalReport::kPasteEnd);
      }
      if (final == '$') modifiers |= kShift;
      if (final == '^') modifiers |= kCtrl;
      if (final == '@') modifiers |= kCtrl | kShift;
      const ExtendedKey which = tilde_key(p.number(0), modifiers);
      return extended_key(length, which, modifiers);
    }
    case 'Z':
      return p.count() == 0 ? named(extended(length, kShiftTabScanCode), KeyName::kTab, kShift) : dropped(length);
    case 'I': case 'O':
      if (p.count() == 0) return report(length, final == 'I' ? TerminalReport::kFocusIn : TerminalReport::kFocusOut);
      return dropped(length);
    default:
      // "CSI 1 ; modifier letter", or the letter alone.
      if (p.count() == 1 || (p.count() == 2 && p.number(0) != 1)) return dropped(length);
      return extended_key(length, letter_key(final), modifiers);
  }
}

// SS3 keys: F1-F4, the cursor keys, and the keypad in application mode.
DecodedKey decode_ss3_key(std::size_t length, std::string_view parameters, char final) {
  const CsiParameters p(parameters);
  if (!key_parameters(p)) return dropped(length);
  // Old forms put the modifier as the only parameter ("SS3 2 P").
  const int modifiers = p.count() == 1 && p.number(0) > 1 ? p.number(0) - 1 : modifiers_of(p);
  if (final >= 'p' && final <= 'y') {
    return named(key(length, static_cast<std::uint8_t>('0' + final - 'p')),
                 static_cast<KeyName>(static_cast<int>(KeyName::kKeypad0) + final - 'p'), modifiers);
  }
  switch (final) {
    case 'M': return named(key(length, 13), KeyName::kKeypadEnter, modifiers);
    case 'j': return named(key(length, '*'), KeyName::kKeypadMultiply, modifiers);
    case 'k': return named(key(length, '+'), KeyName::kKeypadPlus, modifiers);
    case 'l': return named(key(length, ','), KeyName::kKeypadComma, modifiers);
    case 'm': return named(key(length, '-'), KeyName::kKeypadMinus, modifiers);
    case 'n': return named(key(length, '.'), KeyName::kKeypadPeriod, modifiers);
    case 'o': return named(key(length, '/'), KeyName::kKeypadDivide, modifiers);
    case 'X': return named(key(length, '='), KeyName::kKeypadEqual, modifiers);
    default: return extended_key(length, letter_key(final), modifiers);
  }
}

// "CSI < button ; column ; row M" (a press or motion) or "... m" (a release),
// each of the three numbers written.
DecodedKey mouse_report(std::size_t length, std::string_view parameters, bool release) {
  const CsiParameters p(parameters);
  if (p.leader() != '<' || !p.numbers_only() || p.count() != 3 || !p.given(0) || !p.given(1) || !p.given(2)) {
    return dropped(length);
  }
  DecodedKey k = report(length, TerminalReport::kMouse);
  k.mouse = MouseReport{p.number(0), p.number(1), p.number(2), release};
  return k;
}

// "ESC [ M" and three bytes, each 32 more than its number: the button number as
// an SGR report has it, but a release of any button sent as button 3, then the
// column and the row (1-based). The three bytes belong to the report whatever
// they are, so that none of them is ever taken as typing.
DecodedKey x10_mouse_report(std::string_view bytes, bool complete) {
  constexpr std::size_t kLength = 6;
  if (bytes.size() < kLength) return complete ? dropped(bytes.size()) : incomplete();
  const auto number = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
  DecodedKey k = report(kLength, TerminalReport::kMouse);
  constexpr int kButtonBits = 0x03, kMotionOrWheel = 0x20 | 0x40;
  int button = number(3);
  const bool release = (button & kButtonBits) == kButtonBits && (button & kMotionOrWheel) == 0;
  if (release) button &= ~kButtonBits;  // which button went up is not told: the first
  k.mouse = MouseReport{button, number(4), number(5), release};
  return k;
}

// "ESC [" or "ESC O" and what follows: parameter bytes, intermediate bytes, one
// final byte. rxvt ends some keys with "$", which is an intermediate byte.
DecodedKey decode_sequence(std::string_view bytes, bool complete) {
  const bool ss3 = bytes[1] == 'O';
  std::size_t i = 2;
  if (!ss3 && i < bytes.size() && bytes[i] == 'M') return x10_mouse_report(bytes, complete);
  if (!ss3 && i < bytes.size() && bytes[i] == '[') {
    // The Linux console's F1-F5: "ESC [ [ A" to "ESC [ [ E".
    if (i + 1 >= bytes.size()) return complete ? dropped(bytes.size()) : incomplete();
    const char letter = bytes[i + 1];
    if (letter >= 'A' && letter <= 'E') return extended_key(i + 2, static_cast<ExtendedKey>(kF1 + letter - 'A'), 0);
    return dropped(i + 2);
  }
  // Only the first kLongestSequence bytes are looked at: a sequence whose final
  // byte lies beyond them is no key, whatever the rest holds.
  const std::string_view head = bytes.substr(0, kLongestSequence);
  const std::size_t parameters_start = i;
  while (i < head.size() && head[i] >= 0x30 && head[i] <= 0x3F) ++i;
  const std::string_view parameters = head.substr(parameters_start, i - parameters_start);
  if (!ss3 && i < head.size() && head[i] == '$' && !parameters.empty()) {
    return decode_csi_key(i + 1, parameters, '$');
  }
  // Intermediate bytes; parameter bytes after them make the sequence malformed,
  // but it still runs to its final byte and is dropped whole (`ESC [ < - 1 ; 5 M`
  // leaves no "1;5M" behind).
  while (i < head.size() && head[i] >= 0x20 && head[i] <= 0x3F) ++i;
  if (i >= kLongestSequence) return overlong(i);
  if (i >= head.size()) return complete ? dropped(i) : incomplete();
  const char final = head[i];
  if (!is_sequence_final_byte(final)) return dropped(i);  // broken off by another key
  if (i > parameters_start + parameters.size()) return dropped(i + 1);  // intermediates: no key
  if (!ss3 && (final == 'M' || final == 'm') && !parameters.empty() && parameters[0] == '<') {
    return mouse_report(i + 1, parameters, final == 'm');
  }
  return ss3 ? decode_ss3_key(i + 1, parameters, final) : decode_csi_key(i + 1, parameters, final);
}

DecodedKey decode_escape(std::string_view bytes, bool complete) {
  const DecodedKey escape = named(key(1, 27), KeyName::kEscape);
  if (bytes.size() == 1) return complete ? escape : incomplete();
  const char next = bytes[1];
  if (next == '[' || next == 'O') {
    if (bytes.size() == 2 && complete) {
      // Nothing followed: Alt+[ or Alt+O, typed as such.
      return with_alt(extended(2, alt_scan_code(next == 'O' ? 'o' : '[')), next);
    }
    return decode_sequence(bytes, complete);
  }
  // Alt+letter whichever the case, Alt+digit, Alt+- and Alt+=.
  const char typed = next >= 'A' && next <= 'Z' ? static_cast<char>(next - 'A' + 'a') : next;
  if (const std::uint8_t scan = alt_scan_code(typed); scan != 0) return with_alt(extended(2, scan), next);
  // Escape, then the next key on its own.
  return escape;
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, bool complete) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == kEscape) return decode_escape(bytes, complete);
  switch (lead) {
    case 0: {
      DecodedKey k = extended(1, kCtrlAtScanCode);
      k.character = 0;
      return k;
    }
    case '\r': return named(key(1, 13), KeyName::kEnter);
    case '\n': {
      DecodedKey k = key(1, 13);
      k.character = '\n';
      return k;
    }
    case '\t': return named(key(1, 9), KeyName::kTab);
    case 0x7F: return named(key(1, 8), KeyName::kBackspace);
    case 0x08: return key(1, 8);
    default: break;
  }
  if (lead < 0x80) return key(1, lead);
  std::size_t i = 0;
  char32_t character;
  if (decode_utf8(bytes, i, character)) {
    DecodedKey k = key(i, unicode_to_cp437(character));
    k.character = character;
    return k;
  }
  // A character cut off at the end of what has come so far may still be completed.
  const std::size_t needed = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
  bool prefix = needed > bytes.size();
  for (std::size_t k = 1; prefix && k < bytes.size(); ++k) {
    prefix = (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
  }
  if (prefix && !complete) return incomplete();
  // Not UTF-8: the byte is taken as the CP437 code it is.
  DecodedKey k = key(1, lead);
  k.raw = true;
  return k;
}

}  // namespace korvel
