// A mirror of libvterm's parser and of the few parts of its state that decide how
// plain text is printed, kept over the bytes the emulator feeds it. It tells when
// printable ASCII would simply be printed one cell per character in the G0 ASCII
// set; wherever it cannot be sure of that, it says no and libvterm does the work.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

class ParserMirror {
 public:
  // `utf8`: libvterm reads UTF-8 (the bytes 0x80 to 0x9F are then text, not C1 controls).
  explicit ParserMirror(bool utf8) : utf8_(utf8) {}

  // Sequences whose final byte the emulator watches for.
  enum class Sequence {
    kNone,
    kRepeat,
    kAlignment,
    kReset,
    kSaveCursor,
    kRestoreCursor,
    kInsertLines,
    kDeleteLines,
    kInsertCharacters,
    kDeleteCharacters,
    kAlternateScreen,
  };

  // Follows one byte on its way to libvterm.
  void follow(unsigned char byte);
  // Follows a run of printable ASCII that libvterm printed; only valid where
  // `in_ground` holds.
  void follow_text() { single_shift_ = false; }

  // The sequence the byte followed last ended (REP, CSI b; DECALN, ESC # 8; RIS,
  // ESC c; SCOSC, CSI s without left and right margins; SCORC, CSI u; IL, DL,
  // ICH, DCH; CSI ? 1049 h alone), the first two CSI ones without parameters.
  Sequence ended() const { return ended_; }
  // The first parameter of the control sequence that ended last (0 for none).
  int first_argument() const { return static_cast<int>(first_argument_); }
  // Whether left and right margins may be set (DECLRMM).
  bool left_right_margins() const { return left_right_margins_; }
  // Whether the next byte would reach libvterm's text handling.
  bool in_ground() const { return state_ == State::kGround; }
  // Whether a run of printable ASCII here is printed as itself, one cell per
  // character, with no insertion and no margins but the screen's own. Never for
  // single bytes, where the C1 controls make the parser's state less certain.
  bool plain_text() const {
    return utf8_ && in_ground() && g0_ascii_ && gl_on_g0_ && !insert_ && !left_right_margins_ && !multibyte_text_ &&
           utf8_pending_ == 0 && !single_shift_;
  }

 private:
  enum class State { kGround, kEscape, kCsiLeader, kCsiArguments, kCsiIntermediates, kString, kStringEscape };

  bool in_string() const { return state_ == State::kString || state_ == State::kStringEscape; }
  void control(unsigned char byte);
  void follow_utf8(unsigned char byte);
  void c1_control(unsigned char byte);
  void escape_byte(unsigned char byte);
  void escape_final(unsigned char byte);
  void csi_byte(unsigned char byte);
  void end_argument();
  void csi_final(unsigned char byte);
  void start_csi();
  void start_string();
  void save_charsets(bool certain);
  void restore_charsets();
  void reset();

  bool utf8_;
  State state_ = State::kGround;
  Sequence ended_ = Sequence::kNone;
  // The escape or control sequence being read.
  std::string intermediates_;
  std::string leader_;
  int arguments_ = 0;
  bool saw_four_ = false;        // an argument 4 (insert mode)
  bool saw_sixty_nine_ = false;  // an argument 69 (left and right margins)
  bool saw_save_ = false;        // an argument 1048 or 1049 (the cursor saved or restored)
  bool odd_argument_ = false;    // an argument too long to be sure of
  bool any_digits_ = false;      // an argument with digits
  std::uint32_t first_argument_ = 0;
  std::uint32_t argument_ = 0;
  int argument_digits_ = 0;

  // What decides how text is printed. Where a sequence may or may not have
  // changed one of these, it is taken as changed against the fast path.
  bool g0_ascii_ = true;
  bool gl_on_g0_ = true;
  bool insert_ = false;
  bool left_right_margins_ = false;
  bool single_shift_ = false;
  // A byte of 0x80 or more was text since the last C0 control: the decoder may hold
  // part of a character and read the text after it itself.
  bool multibyte_text_ = false;
  // The continuation bytes the UTF-8 decoder still waits for: while it waits, it
  // may print a replacement before later text, even after controls.
  int utf8_pending_ = 0;
  bool saved_g0_ascii_ = true;
  bool saved_gl_on_g0_ = true;
};

}  // namespace korvel
