// The parser's state tables and the tokens they end in; see stream_tokenizer.h.
// Each state is a table of character ranges below 0x80, each with an action and
// the state that follows, spread over the state's 128 bytes at compile time so
// that a byte is looked up at once; what holds in every state (CAN, SUB, ESC and
// the C1 controls) is decided before the tables.
#include "emulator/stream_tokenizer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "session_protocol/session_protocol.h"
#include "text/cp437.h"

namespace korvel {
namespace {

using State = StreamTokenizer::State;
using Action = StreamTokenizer::Action;

struct Transition {
  unsigned char first, last;
  Action action;
  State next;
};

constexpr char32_t kEsc = 0x1b;
constexpr char32_t kBel = 0x07;
constexpr char32_t kReplacement = 0xfffd;

// C0 controls run at once inside escape and control sequences, as they do on
// the terminals the programs are written for.
#define C0_EXECUTED(state)                                                       \
  {0x00, 0x17, Action::kExecute, state}, {0x19, 0x19, Action::kExecute, state}, \
      {0x1c, 0x1f, Action::kExecute, state}

constexpr Transition kGround[] = {
    C0_EXECUTED(State::kGround),
    {0x20, 0x7e, Action::kPrint, State::kGround},
};
constexpr Transition kEscape[] = {
    C0_EXECUTED(State::kEscape),
    {0x20, 0x2f, Action::kCollect, State::kEscapeIntermediate},
    {0x30, 0x4f, Action::kEscapeDispatch, State::kGround},
    {0x50, 0x50, Action::kIgnore, State::kDcsEntry},
    {0x51, 0x57, Action::kEscapeDispatch, State::kGround},
    {0x58, 0x58, Action::kIgnore, State::kIgnoredString},
    {0x59, 0x5a, Action::kEscapeDispatch, State::kGround},
    {0x5b, 0x5b, Action::kIgnore, State::kCsiEntry},
    {0x5c, 0x5c, Action::kEscapeDispatch, State::kGround},
    {0x5d, 0x5d, Action::kIgnore, State::kOscString},
    {0x5e, 0x5f, Action::kIgnore, State::kIgnoredString},
    {0x60, 0x7e, Action::kEscapeDispatch, State::kGround},
};
constexpr Transition kEscapeIntermediate[] = {
    C0_EXECUTED(State::kEscapeIntermediate),
    {0x20, 0x2f, Action::kCollect, State::kEscapeIntermediate},
    {0x30, 0x7e, Action::kEscapeDispatch, State::kGround},
};
// Colons separate the parts of a parameter (38:2:R:G:B), as terminals read them
// today, so they are parameter bytes here.
constexpr Transition kCsiEntry[] = {
    C0_EXECUTED(State::kCsiEntry),
    {0x20, 0x2f, Action::kCollect, State::kCsiIntermediate},
    {0x30, 0x3b, Action::kParameter, State::kCsiParameter},
    {0x3c, 0x3f, Action::kCollect, State::kCsiParameter},
    {0x40, 0x7e, Action::kCsiDispatch, State::kGround},
};
constexpr Transition kCsiParameter[] = {
    C0_EXECUTED(State::kCsiParameter),
    {0x20, 0x2f, Action::kCollect, State::kCsiIntermediate},
    {0x30, 0x3b, Action::kParameter, State::kCsiParameter},
    {0x3c, 0x3f, Action::kIgnore, State::kCsiIgnore},
    {0x40, 0x7e, Action::kCsiDispatch, State::kGround},
};
constexpr Transition kCsiIntermediate[] = {
    C0_EXECUTED(State::kCsiIntermediate),
    {0x20, 0x2f, Action::kCollect, State::kCsiIntermediate},
    {0x30, 0x3f, Action::kIgnore, State::kCsiIgnore},
    {0x40, 0x7e, Action::kCsiDispatch, State::kGround},
};
constexpr Transition kCsiIgnore[] = {
    C0_EXECUTED(State::kCsiIgnore),
    {0x40, 0x7e, Action::kIgnore, State::kGround},
};
constexpr Transition kDcsEntry[] = {
    {0x20, 0x2f, Action::kCollect, State::kDcsIntermediate},
    {0x30, 0x3b, Action::kParameter, State::kDcsParameter},
    {0x3c, 0x3f, Action::kCollect, State::kDcsParameter},
    {0x40, 0x7e, Action::kHook, State::kDcsPassthrough},
};
constexpr Transition kDcsParameter[] = {
    {0x20, 0x2f, Action::kCollect, State::kDcsIntermediate},
    {0x30, 0x3b, Action::kParameter, State::kDcsParameter},
    {0x3c, 0x3f, Action::kIgnore, State::kDcsIgnore},
    {0x40, 0x7e, Action::kHook, State::kDcsPassthrough},
};
constexpr Transition kDcsIntermediate[] = {
    {0x20, 0x2f, Action::kCollect, State::kDcsIntermediate},
    {0x30, 0x3f, Action::kIgnore, State::kDcsIgnore},
    {0x40, 0x7e, Action::kHook, State::kDcsPassthrough},
};
constexpr Transition kDcsPassthrough[] = {
    {0x00, 0x17, Action::kPut, State::kDcsPassthrough},
    {0x19, 0x19, Action::kPut, State::kDcsPassthrough},
    {0x1c, 0x7e, Action::kPut, State::kDcsPassthrough},
};
constexpr Transition kOscString[] = {
    {0x20, 0x7f, Action::kPut, State::kOscString},
};

#undef C0_EXECUTED

// What a byte below 0x80 does in a state: its action and the state after it.
struct Step {
  Action action = Action::kIgnore;
  State next = State::kGround;
};
constexpr int kStates = static_cast<int>(State::kStringEscape) + 1;
using StepTable = std::array<std::array<Step, 0x80>, kStates>;

// Every state's ranges spread over its 128 bytes, once, at compile time: a byte in
// no range of its state is ignored and keeps the state.
template <std::size_t N>
constexpr void spread(StepTable& steps, State state, const Transition (&transitions)[N]) {
  for (const Transition& t : transitions) {
    for (int c = t.first; c <= t.last; ++c) {
      steps[static_cast<std::size_t>(state)][static_cast<std::size_t>(c)] = {t.action, t.next};
    }
  }
}

constexpr StepTable make_steps() {
  StepTable steps{};
  for (int state = 0; state < kStates; ++state) {
    for (Step& step : steps[static_cast<std::size_t>(state)]) step = {Action::kIgnore, static_cast<State>(state)};
  }
  spread(steps, State::kGround, kGround);
  spread(steps, State::kEscape, kEscape);
  spread(steps, State::kEscapeIntermediate, kEscapeIntermediate);
  spread(steps, State::kCsiEntry, kCsiEntry);
  spread(steps, State::kCsiParameter, kCsiParameter);
  spread(steps, State::kCsiIntermediate, kCsiIntermediate);
  spread(steps, State::kCsiIgnore, kCsiIgnore);
  spread(steps, State::kDcsEntry, kDcsEntry);
  spread(steps, State::kDcsParameter, kDcsParameter);
  spread(steps, State::kDcsIntermediate, kDcsIntermediate);
  spread(steps, State::kDcsPassthrough, kDcsPassthrough);
  spread(steps, State::kOscString, kOscString);
  return steps;
}

constexpr StepTable kSteps = make_steps();

bool in_string(State state) {
  return state == State::kDcsPassthrough || state == State::kDcsIgnore || state == State::kOscString ||
         state == State::kIgnoredString;
}

void append_number(std::string& out, int number) {
  if (number == Sequence::kMissing) return;
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

}  // namespace

void Sequence::append_escape(std::string& out) const {
  out.push_back('\x1b');
  out.append(intermediate_text());
  out.push_back(final);
}

void Sequence::append_control_sequence(std::string& out) const {
  out.append("\x1b[");
  if (leader != 0) out.push_back(leader);
  for (int i = 0; i < parameter_count; ++i) {
    if (i > 0) out.push_back(';');
    append_number(out, parameters[static_cast<std::size_t>(i)].parts[0]);
  }
  out.append(intermediate_text());
  out.push_back(final);
}

std::size_t StreamTokenizer::feed(std::string_view bytes, TokenSink& sink) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (state_ == State::kGround && utf8_needed_ == 0) {
      at = take_text(bytes, at, sink);
      if (at == bytes.size()) break;
      if (bytes[at] == '\x1b') {
        const std::size_t end = take_control_sequence(bytes, at, sink);
        if (end != at) {
          at = end;
          continue;
        }
      }
    }
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    if (utf8_) {
      decode_utf8_byte(byte, sink);
    } else {
      step(byte, sink);
    }
    if (mark_ended_) {
      mark_ended_ = false;
      return at;
    }
  }
  return at;
}

std::size_t StreamTokenizer::take_text(std::string_view bytes, std::size_t at, TokenSink& sink) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t end = at;
  while (end < size) {
    // Printable ASCII, by far the most, in a loop of its own.
    while (end < size && static_cast<unsigned char>(data[end] - 0x20) < 0x5f) ++end;
    if (end == size) break;
    const unsigned char byte = data[end];
    if (byte < 0x80) break;
    if (!utf8_) {
      if (byte < 0xa0) break;
      ++end;
      continue;
    }
    // A whole, well-formed character that is no C1 control joins the run; any
    // other goes through the decoder byte by byte. Two- and three-byte ones of
    // the common ranges (Latin, Greek, box drawing) are told at a glance.
    const auto continuation = [&](std::size_t k) { return k < size && (data[k] & 0xc0) == 0x80; };
    if (byte >= 0xc2 && byte <= 0xdf && continuation(end + 1) && (byte > 0xc2 || data[end + 1] >= 0xa0)) {
      end += 2;
      continue;
    }
    if (((byte >= 0xe1 && byte <= 0xec) || byte == 0xee || byte == 0xef) && continuation(end + 1) &&
        continuation(end + 2)) {
      end += 3;
      // Box drawing, shades and punctuation (E2 and two more) come many in a row.
      while (end + 2 < size && data[end] == 0xe2 && (data[end + 1] & 0xc0) == 0x80 && (data[end + 2] & 0xc0) == 0x80) {
        end += 3;
      }
      continue;
    }
    std::size_t next = end;
    char32_t character;
    if (!decode_utf8(bytes, next, character) || character < 0xa0) break;
    end = next;
  }
  if (end > at) sink.text(bytes.substr(at, end - at));
  return end;
}

std::size_t StreamTokenizer::take_control_sequence(std::string_view bytes, std::size_t at, TokenSink& sink) {
  const std::size_t size = bytes.size();
  std::size_t i = at + 1;
  if (i >= size || bytes[i] != '[') return at;
  ++i;
  sequence_.clear();
  if (i < size && bytes[i] >= 0x3c && bytes[i] <= 0x3f) sequence_.leader = bytes[i++];
  // The parameters begun and the last one's number so far, kept in locals: a
  // number's digits are the most of a control sequence.
  int count = 0;
  int value = Sequence::kMissing;
  bool capped = false;
  const auto store = [&] {
    Sequence::Parameter& parameter = sequence_.parameters[static_cast<std::size_t>(count - 1)];
    parameter.parts[0] = value;
    parameter.part_count = 1;
  };
  for (; i < size; ++i) {
    const char byte = bytes[i];
    if (byte >= '0' && byte <= '9') {
      count = std::max(count, 1);
      const int longer = (value == Sequence::kMissing ? 0 : value) * 10 + (byte - '0');
      capped = capped || longer > Sequence::kLargestNumber;
      value = std::min(longer, Sequence::kLargestNumber);
    } else if (byte == ';') {
      // Past the 16th parameter the state machine drops the rest.
      if (count == Sequence::kMostParameters) return at;
      count = std::max(count, 1);
      store();
      ++count;
      value = Sequence::kMissing;
    } else if (byte >= 0x40 && byte <= 0x7e) {
      if (count > 0) store();
      sequence_.parameter_count = count;
      sequence_.final = byte;
      if (!capped) sequence_.plain_form = bytes.substr(at, i + 1 - at);
      sink.control_sequence(sequence_);
      sequence_.plain_form = {};
      return i + 1;
    } else {
      return at;  // colons, intermediates, controls: the state machine's
    }
  }
  return at;  // the rest comes with the next read
}

void StreamTokenizer::decode_utf8_byte(unsigned char byte, TokenSink& sink) {
  if (utf8_needed_ > 0) {
    if (byte >= utf8_low_ && byte <= utf8_high_) {
      utf8_value_ = (utf8_value_ << 6) | (byte & 0x3f);
      utf8_low_ = 0x80;
      utf8_high_ = 0xbf;
      if (--utf8_needed_ == 0) step(utf8_value_, sink);
      return;
    }
    // A character cut short is one replacement; the byte that cut it starts anew.
    utf8_needed_ = 0;
    step(kReplacement, sink);
  }
  if (byte < 0x80) {
    step(byte, sink);
  } else if (byte >= 0xc2 && byte <= 0xdf) {
    utf8_value_ = byte & 0x1f;
    utf8_needed_ = 1;
  } else if (byte >= 0xe0 && byte <= 0xef) {
    utf8_value_ = byte & 0x0f;
    utf8_needed_ = 2;
    utf8_low_ = byte == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
    utf8_high_ = byte == 0xed ? 0x9f : 0xbf;  // no surrogates
  } else if (byte >= 0xf0 && byte <= 0xf4) {
    utf8_value_ = byte & 0x07;
    utf8_needed_ = 3;
    utf8_low_ = byte == 0xf0 ? 0x90 : 0x80;
    utf8_high_ = byte == 0xf4 ? 0x8f : 0xbf;  // nothing past U+10FFFF
  } else {
    step(kReplacement, sink);
  }
}

void StreamTokenizer::interrupt() {
  utf8_needed_ = 0;
  transition(State::kGround);
}

void StreamTokenizer::step(char32_t c, TokenSink& sink) {
  if (state_ == State::kStringEscape) {
    if (c == '\\') {
      end_string(sink, true);
      transition(State::kGround);
      return;
    }
    // Not a string terminator: the string is abandoned and the ESC begins an
    // escape sequence of its own.
    transition(State::kEscape);
  }
  // What holds in every state.
  if (c == 0x18 || c == 0x1a) {
    transition(State::kGround);
    return;
  }
  if (c == kEsc) {
    if (in_string(state_)) {
      string_state_ = state_;
      state_ = State::kStringEscape;
    } else {
      transition(State::kEscape);
    }
    return;
  }
  if (c >= 0x80 && c < 0xa0) {
    switch (c) {
      case 0x90: transition(State::kDcsEntry); return;
      case 0x9b: transition(State::kCsiEntry); return;
      case 0x9d: transition(State::kOscString); return;
      case 0x98:
      case 0x9e:
      case 0x9f: transition(State::kIgnoredString); return;
      case 0x9c:  // ST
        if (in_string(state_)) {
          string_state_ = state_;
          end_string(sink, false);
        }
        transition(State::kGround);
        return;
      default:
        // Any other C1 control is handed on as its ESC form.
        transition(State::kGround);
        sequence_.clear();
        sequence_.final = static_cast<char>(c - 0x40);
        sink.escape(sequence_);
        return;
    }
  }
  if (c == kBel && state_ == State::kOscString) {
    string_state_ = state_;
    end_string(sink, false);
    transition(State::kGround);
    return;
  }
  if (c >= 0x80) {
    if (state_ == State::kGround) {
      act(Action::kPrint, c, sink);
    } else if (state_ == State::kOscString || state_ == State::kDcsPassthrough) {
      act(Action::kPut, c, sink);
    }
    return;
  }
  const Step& next = kSteps[static_cast<std::size_t>(state_)][c];
  if (next.next != state_) transition(next.next);
  act(next.action, c, sink);
}

// Entering a state: the sequences and strings start empty.
void StreamTokenizer::transition(State next) {
  state_ = next;
  switch (next) {
    case State::kEscape:
    case State::kCsiEntry:
    case State::kDcsEntry:
      sequence_.clear();
      too_many_intermediates_ = false;
      dropping_parameters_ = false;
      break;
    case State::kOscString:
      start_string(next, StringKind::kOperatingSystem);
      break;
    case State::kDcsPassthrough:
      start_string(next, StringKind::kDeviceControl);
      break;
    case State::kIgnoredString:
      string_state_ = next;  // read to its end, handed to no one
      break;
    default:
      break;
  }
}

void StreamTokenizer::act(Action action, char32_t c, TokenSink& sink) {
  switch (action) {
    case Action::kIgnore:
      break;
    case Action::kPrint: {
      std::string character;
      if (utf8_) {
        append_utf8(character, c);
      } else {
        character.push_back(static_cast<char>(c));
      }
      sink.text(character);
      break;
    }
    case Action::kExecute:
      sink.control(static_cast<unsigned char>(c));
      break;
    case Action::kCollect:
      collect(static_cast<char>(c));
      break;
    case Action::kParameter:
      parameter_byte(static_cast<char>(c));
      break;
    case Action::kEscapeDispatch:
      sequence_.final = static_cast<char>(c);
      if (!too_many_intermediates_) sink.escape(sequence_);
      break;
    case Action::kCsiDispatch:
      sequence_.final = static_cast<char>(c);
      if (!too_many_intermediates_) sink.control_sequence(sequence_);
      break;
    case Action::kPut:
      if (string_data_.size() >= kMostStringBytes) {
        string_cut_ = true;
      } else if (utf8_) {
        append_utf8(string_data_, c);
      } else {
        string_data_.push_back(static_cast<char>(c));
      }
      break;
    case Action::kHook:
      sequence_.final = static_cast<char>(c);
      break;
  }
}

void StreamTokenizer::start_string(State next, StringKind kind) {
  string_kind_ = kind;
  string_state_ = next;
  string_data_.clear();
  string_cut_ = false;
}

// Only an operating system command and a device control string reach anyone. A
// device control string with no parameters or intermediates may be a mark: its
// final byte is then the mark's first after ESC P.
void StreamTokenizer::end_string(TokenSink& sink, bool escaped) {
  if (string_state_ != State::kOscString && string_state_ != State::kDcsPassthrough) return;
  if (too_many_intermediates_) return;
  std::string_view body;
  if (escaped && string_state_ == State::kDcsPassthrough && !string_cut_ && sequence_.leader == 0 &&
      sequence_.parameter_count == 0 && sequence_.intermediate_count == 0 &&
      find_session_mark(sequence_.final, string_data_, body)) {
    sink.mark(body);
    mark_ended_ = true;
    return;
  }
  sink.string(string_kind_, sequence_, string_data_, string_cut_);
}

// Intermediates, and the private marker that may open the parameters.
void StreamTokenizer::collect(char byte) {
  if (byte >= 0x3c && byte <= 0x3f) {
    sequence_.leader = byte;
    return;
  }
  if (sequence_.intermediate_count == Sequence::kMostIntermediates) {
    too_many_intermediates_ = true;  // no terminal knows such a sequence
    return;
  }
  sequence_.intermediates[static_cast<std::size_t>(sequence_.intermediate_count++)] = byte;
}

// Parameters past the 16th are dropped, as are parts past the sixth of one;
// numbers stop at 65535.
void StreamTokenizer::parameter_byte(char byte) {
  if (sequence_.parameter_count == 0) {
    sequence_.add_parameter();
    dropping_parts_ = false;
  }
  if (dropping_parameters_) return;
  Sequence::Parameter& parameter = sequence_.parameters[static_cast<std::size_t>(sequence_.parameter_count - 1)];
  if (byte == ';') {
    if (sequence_.parameter_count == Sequence::kMostParameters) {
      dropping_parameters_ = true;
      return;
    }
    sequence_.add_parameter();
    dropping_parts_ = false;
    return;
  }
  if (byte == ':') {
    if (parameter.part_count < Sequence::kMostParts) {
      parameter.parts[static_cast<std::size_t>(parameter.part_count++)] = Sequence::kMissing;
    } else {
      dropping_parts_ = true;
    }
    return;
  }
  if (dropping_parts_) return;
  int& part = parameter.parts[static_cast<std::size_t>(parameter.part_count - 1)];
  part = std::min((part == Sequence::kMissing ? 0 : part) * 10 + (byte - '0'), Sequence::kLargestNumber);
}

}  // namespace korvel
