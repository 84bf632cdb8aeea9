// The session's one reader of what the programs inside write: the DEC/ANSI
// parser's state machine (ground, escape, control sequence, device control and
// the other strings), with UTF-8 decoded first in UTF-8 mode. It hands on only
// complete, bounded tokens: runs of whole printable characters, C0 controls,
// escape sequences (C1 controls among them, in their ESC form), control
// sequences of at most 16 parameters with capped numbers, strings of bounded
// length, and korvel's marks, each at its exact place in the stream. The emulator
// gives libvterm nothing but these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

// An escape or control sequence, or the header of a device control string.
struct Sequence {
  static constexpr int kMostParameters = 16;
  // The parts of one parameter split by colons (38:2:Pi:R:G:B needs six).
  static constexpr int kMostParts = 6;
  static constexpr int kMostIntermediates = 2;
  static constexpr int kLargestNumber = 65535;
  static constexpr int kMissing = -1;

  struct Parameter {
    std::array<int, kMostParts> parts{};
    int part_count = 1;
  };

  char leader = 0;  // a private marker (< = > ?) before the parameters, or 0
  std::array<Parameter, kMostParameters> parameters{};
  int parameter_count = 0;
  std::array<char, kMostIntermediates> intermediates{};
  int intermediate_count = 0;
  char final = 0;
  // A control sequence's own bytes where they are its 7-bit form already (ESC [,
  // no colons, no intermediates, no number capped), read whole in one go; else
  // empty. Valid while the sequence is handed on.
  std::string_view plain_form;

  // Empty again, as cheaply as possible: what lies past the counts is never read.
  void clear() {
    leader = 0;
    parameter_count = 0;
    intermediate_count = 0;
    final = 0;
    plain_form = {};
  }
  // One parameter more, missing so far; the caller keeps to kMostParameters.
  void add_parameter() {
    Parameter& parameter = parameters[static_cast<std::size_t>(parameter_count++)];
    parameter.parts[0] = kMissing;
    parameter.part_count = 1;
  }
  std::string_view intermediate_text() const {
    return std::string_view(intermediates.data(), static_cast<std::size_t>(intermediate_count));
  }
  // Parameter `i`'s value, or `otherwise` where it is missing.
  int value(int i, int otherwise) const {
    if (i >= parameter_count || parameters[static_cast<std::size_t>(i)].parts[0] == kMissing) return otherwise;
    return parameters[static_cast<std::size_t>(i)].parts[0];
  }
  // Appends the sequence in its 7-bit form, ESC I.. F or CSI P.. I.. F, each
  // parameter by its first part only.
  void append_escape(std::string& out) const;
  void append_control_sequence(std::string& out) const;
};

enum class StringKind { kDeviceControl, kOperatingSystem };

class TokenSink {
 public:
  virtual ~TokenSink() = default;
  // Printable characters, whole: valid UTF-8 in UTF-8 mode (malformed input
  // already made U+FFFD), else single bytes. No controls, no DEL.
  virtual void text(std::string_view characters) = 0;
  // A C0 control other than ESC, CAN and SUB (which belong to the parser).
  virtual void control(unsigned char code) = 0;
  // ESC, its intermediates and its final byte; a C1 control comes as its ESC form.
  virtual void escape(const Sequence& sequence) = 0;
  virtual void control_sequence(const Sequence& sequence) = 0;
  // An operating system command or a device control string ended by its
  // terminator (ST, or BEL for the former; SOS, PM and APC are read to their end
  // and dropped); `header` is a device control string's, `cut` says that `data`
  // holds only its start.
  virtual void string(StringKind kind, const Sequence& header, std::string_view data, bool cut) = 0;
  // One of korvel's marks (see session_protocol/session_protocol.h): a device
  // control string of the mark's form ended by ESC \; `body` lies between the
  // mark's prefix and its terminator.
  virtual void mark(std::string_view body) = 0;
};

class StreamTokenizer {
 public:
  // The longest string data handed on; the rest of a longer one is dropped.
  static constexpr std::size_t kMostStringBytes = 512;

  explicit StreamTokenizer(bool utf8) : utf8_(utf8) {}

  // Reads `bytes` on from where the last call stopped, handing `sink` every token
  // they complete, up to and with the first of korvel's marks: how many bytes
  // were read, all of them unless a mark ended before their end, so that the
  // caller acts on the mark at its exact place in the stream.
  std::size_t feed(std::string_view bytes, TokenSink& sink);
  // Forgets a sequence or character begun and not ended: the next byte is read
  // from the ground state.
  void interrupt();

  enum class State : std::uint8_t {
    kGround,
    kEscape,
    kEscapeIntermediate,
    kCsiEntry,
    kCsiParameter,
    kCsiIntermediate,
    kCsiIgnore,
    kDcsEntry,
    kDcsParameter,
    kDcsIntermediate,
    kDcsPassthrough,
    kDcsIgnore,
    kOscString,
    kIgnoredString,  // SOS, PM and APC: read to their end and dropped
    kStringEscape,   // an ESC inside a string: ST, or the string is abandoned
  };
  enum class Action : std::uint8_t {
    kIgnore,
    kPrint,
    kExecute,
    kCollect,
    kParameter,
    kEscapeDispatch,
    kCsiDispatch,
    kPut,
    kHook,  // a device control string's final byte: its data follows
  };

 private:
  // Reads one character (a byte, or a decoded UTF-8 character).
  void step(char32_t character, TokenSink& sink);
  void decode_utf8_byte(unsigned char byte, TokenSink& sink);
  // Plain text from `at` on in the ground state, handed on in one run; where the
  // run ends.
  std::size_t take_text(std::string_view bytes, std::size_t at, TokenSink& sink);
  // A control sequence at `at` in the ground state (ESC [, an optional private
  // marker, digits and semicolons, a final byte), read and handed on in one go
  // where it lies whole in `bytes`; where it ends, or `at` for any other (the
  // state machine reads it).
  std::size_t take_control_sequence(std::string_view bytes, std::size_t at, TokenSink& sink);
  void transition(State next);
  void act(Action action, char32_t character, TokenSink& sink);
  void start_string(State next, StringKind kind);
  // A string ended: by ESC \ (`escaped`), else by the C1 terminator or BEL.
  void end_string(TokenSink& sink, bool escaped);
  void parameter_byte(char byte);
  void collect(char byte);

  bool utf8_;
  State state_ = State::kGround;
  // The UTF-8 character being decoded: its bits so far, the continuation bytes
  // still needed, and the range the next one must be in.
  char32_t utf8_value_ = 0;
  int utf8_needed_ = 0;
  unsigned char utf8_low_ = 0x80, utf8_high_ = 0xbf;

  Sequence sequence_;
  bool too_many_intermediates_ = false;
  bool dropping_parameters_ = false;
  bool dropping_parts_ = false;
  StringKind string_kind_ = StringKind::kOperatingSystem;
  State string_state_ = State::kGround;  // the string an ESC interrupted
  std::string string_data_;
  bool string_cut_ = false;
  bool mark_ended_ = false;  // a mark was handed on: `feed` stops after it
};

}  // namespace korvel
