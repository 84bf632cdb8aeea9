// The parser's states and the text-printing state, byte by byte as libvterm reads
// them; see parser_mirror.h.
#include "session/parser_mirror.h"

namespace korvel {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kShiftOut = 0x0e;
constexpr unsigned char kShiftIn = 0x0f;
constexpr unsigned char kStringTerminator = 0x9c;
// libvterm keeps this many arguments of a control sequence.
constexpr int kMostArguments = 16;
// The UTF-8 decoder's state after a byte that starts no well-formed character.
constexpr int kUnsure = 99;

bool is_intermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2f; }

}  // namespace

void ParserMirror::follow(unsigned char byte) {
  ended_ = Sequence::kNone;
  if (byte == 0x00 || byte == 0x7f) return;  // NUL and DEL are dropped everywhere
  if (byte == 0x18 || byte == 0x1a) {        // CAN and SUB abort any sequence
    state_ = State::kGround;
    multibyte_text_ = false;
    return;
  }
  if (byte == kEsc) {
    multibyte_text_ = false;
    intermediates_.clear();
    state_ = in_string() ? State::kStringEscape : State::kEscape;
    return;
  }
  if (byte == kBel && in_string()) {
    // BEL ends a string; after an ESC inside one, the string is left and the
    // escape sequence goes on.
    state_ = state_ == State::kString ? State::kGround : State::kEscape;
    return;
  }
  if (byte < 0x20) {
    multibyte_text_ = false;
    control(byte);
    return;
  }
  switch (state_) {
    case State::kGround:
      if (!utf8_ && byte >= 0x80 && byte < 0xa0) {
        c1_control(byte);
      } else if (byte >= 0x80) {
        multibyte_text_ = true;
        if (utf8_) follow_utf8(byte);
      } else {
        single_shift_ = false;  // a printed character takes the single shift
      }
      return;
    case State::kEscape:
      escape_byte(byte);
      return;
    case State::kStringEscape:
      if (byte == '\\') {
        state_ = State::kGround;
        return;
      }
      // Any other byte leaves the string and is read as the escape sequence's.
      state_ = State::kEscape;
      escape_byte(byte);
      return;
    case State::kString:
      if (!utf8_ && byte == kStringTerminator) state_ = State::kGround;
      return;
    case State::kCsiLeader:
    case State::kCsiArguments:
    case State::kCsiIntermediates:
      csi_byte(byte);
      return;
  }
}

// Only a well-formed character, its lead byte starting one and its continuation
// bytes ending it, leaves the decoder certainly waiting for nothing.
void ParserMirror::follow_utf8(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xc0) {
    if (utf8_pending_ > 0 && utf8_pending_ < kUnsure) {
      --utf8_pending_;
    } else {
      utf8_pending_ = kUnsure;  // a continuation byte of no character
    }
  } else if (byte >= 0xc2 && byte < 0xe0) {
    utf8_pending_ = 1;
  } else if (byte >= 0xe0 && byte < 0xf0) {
    utf8_pending_ = 2;
  } else if (byte >= 0xf0 && byte < 0xf5) {
    utf8_pending_ = 3;
  } else {
    utf8_pending_ = kUnsure;
  }
}

// C0 controls act in every state; only SO and SI matter here. Inside a string they
// may be kept as part of it (SOS), so SI there is not counted on.
void ParserMirror::control(unsigned char byte) {
  if (byte == kShiftOut) gl_on_g0_ = false;
  if (byte == kShiftIn && !in_string()) gl_on_g0_ = true;
}

void ParserMirror::c1_control(unsigned char byte) {
  switch (byte) {
    case 0x9b:
      start_csi();
      break;
    case 0x90:  // DCS
    case 0x9d:  // OSC
    case 0x9e:  // PM
    case 0x9f:  // APC
    case 0x98:  // SOS
      start_string();
      break;
    case 0x8e:  // SS2
    case 0x8f:  // SS3
      single_shift_ = true;
      break;
    default:
      break;
  }
}

void ParserMirror::escape_byte(unsigned char byte) {
  if (intermediates_.empty() && byte >= 0x40 && byte < 0x60) {
    // ESC and a letter of this range stand for the C1 control 0x40 above it.
    state_ = State::kGround;
    c1_control(static_cast<unsigned char>(byte + 0x40));
    return;
  }
  if (is_intermediate(byte)) {
    intermediates_.push_back(static_cast<char>(byte));
  } else if (byte == 'P' || byte == 'X' || byte == '[' || byte == ']' || byte == '^' || byte == '_') {
    // After intermediates libvterm may still start a string or a control sequence
    // here: taken as a string, which ends the surest way back.
    start_string();
  } else if (byte >= 0x30 && byte < 0x7f) {
    state_ = State::kGround;
    escape_final(byte);
  }
  // Any other byte is ignored and the escape sequence goes on.
}

void ParserMirror::escape_final(unsigned char byte) {
  if (intermediates_.find('(') != std::string::npos) {
    // A designation of G0: only ESC ( B is certainly ASCII.
    g0_ascii_ = intermediates_ == "(" && byte == 'B';
    return;
  }
  if (intermediates_ == "#" && byte == '8') ended_ = Sequence::kAlignment;
  if (!intermediates_.empty()) return;
  switch (byte) {
    case 'c':  // RIS
      reset();
      ended_ = Sequence::kReset;
      break;
    case '7':  // DECSC
      save_charsets(true);
      break;
    case '8':  // DECRC
      restore_charsets();
      break;
    case 'n':  // LS2
    case 'o':  // LS3
      gl_on_g0_ = false;
      break;
    default:
      break;
  }
}

void ParserMirror::start_csi() {
  state_ = State::kCsiLeader;
  leader_.clear();
  intermediates_.clear();
  arguments_ = 0;
  argument_ = 0;
  argument_digits_ = 0;
  saw_four_ = saw_sixty_nine_ = saw_save_ = odd_argument_ = any_digits_ = false;
}

void ParserMirror::start_string() { state_ = State::kString; }

void ParserMirror::csi_byte(unsigned char byte) {
  if (state_ == State::kCsiLeader) {
    if (byte >= 0x3c && byte <= 0x3f) {
      leader_.push_back(static_cast<char>(byte));
      return;
    }
    state_ = State::kCsiArguments;
  }
  if (state_ == State::kCsiArguments) {
    if (byte >= '0' && byte <= '9') {
      if (argument_digits_ < 9) argument_ = argument_ * 10 + (byte - '0');
      ++argument_digits_;
      return;
    }
    if (byte == ':' || byte == ';') {
      end_argument();
      return;
    }
    state_ = State::kCsiIntermediates;
  }
  if (is_intermediate(byte)) {
    intermediates_.push_back(static_cast<char>(byte));
    return;
  }
  state_ = State::kGround;  // a final byte, or an invalid one that ends the sequence
  if (byte >= 0x40 && byte <= 0x7e) {
    end_argument();
    csi_final(byte);
  }
}

void ParserMirror::end_argument() {
  if (argument_digits_ > 9) odd_argument_ = true;
  if (arguments_ == 0) first_argument_ = argument_;
  if (argument_digits_ > 0) {
    any_digits_ = true;
    saw_four_ = saw_four_ || argument_ == 4;
    saw_sixty_nine_ = saw_sixty_nine_ || argument_ == 69;
    saw_save_ = saw_save_ || argument_ == 1048 || argument_ == 1049;
  }
  if (++arguments_ > kMostArguments) odd_argument_ = true;
  argument_ = 0;
  argument_digits_ = 0;
}

void ParserMirror::csi_final(unsigned char byte) {
  if (byte == 'b') ended_ = Sequence::kRepeat;  // in any form, to be safe
  const bool plain = intermediates_.empty();
  if (byte == 'h' || byte == 'l') {
    const bool on = byte == 'h';
    if (plain && leader_.empty()) {  // SM, RM
      if (odd_argument_) {
        insert_ = insert_ || on;
      } else if (saw_four_) {
        insert_ = on;
      }
    } else if (plain && leader_ == "?") {  // DECSET, DECRST
      if (odd_argument_) {
        left_right_margins_ = left_right_margins_ || on;
      } else if (saw_sixty_nine_) {
        left_right_margins_ = on;
      }
      if (on && arguments_ == 1 && first_argument_ == 1049) ended_ = Sequence::kAlternateScreen;
      if (odd_argument_ || saw_save_) {
        if (on) {
          save_charsets(false);
        } else {
          restore_charsets();
        }
      }
    } else if (on) {
      // A form not known here: taken as setting what it names.
      insert_ = insert_ || saw_four_ || odd_argument_;
      left_right_margins_ = left_right_margins_ || saw_sixty_nine_ || odd_argument_;
    }
    return;
  }
  // DECSTR (CSI ! p) is not counted on: libvterm's soft reset keeps insert mode and
  // the character sets.
  if (!plain || !leader_.empty()) return;
  if (byte == 'L') ended_ = Sequence::kInsertLines;
  if (byte == 'M') ended_ = Sequence::kDeleteLines;
  if (byte == '@') ended_ = Sequence::kInsertCharacters;
  if (byte == 'P') ended_ = Sequence::kDeleteCharacters;
  if (byte == 's') save_charsets(false);  // SCOSC
  if (byte == 'u') restore_charsets();    // SCORC
  if (arguments_ > 1 || any_digits_) return;
  if (byte == 's' && !left_right_margins_) ended_ = Sequence::kSaveCursor;
  if (byte == 'u') ended_ = Sequence::kRestoreCursor;
}

// The character sets saved with the cursor. A save that may not have happened
// keeps the worse of what was saved and what is now; a restore gives the worse of
// the two, as the sets may or may not come back with the cursor.
void ParserMirror::save_charsets(bool certain) {
  saved_g0_ascii_ = g0_ascii_ && (certain || saved_g0_ascii_);
  saved_gl_on_g0_ = gl_on_g0_ && (certain || saved_gl_on_g0_);
}

void ParserMirror::restore_charsets() {
  g0_ascii_ = g0_ascii_ && saved_g0_ascii_;
  gl_on_g0_ = gl_on_g0_ && saved_gl_on_g0_;
}

void ParserMirror::reset() {
  g0_ascii_ = true;
  gl_on_g0_ = true;
  insert_ = false;
  left_right_margins_ = false;
  single_shift_ = false;
}

}  // namespace korvel
