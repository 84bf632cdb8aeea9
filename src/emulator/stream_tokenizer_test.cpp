// The tokenizer reads streams as the DEC/ANSI parser does and hands on only
// bounded tokens, the same ones however the bytes are split into reads; korvel's
// marks among them are tokens of their own, each ending a feed.
#include "emulator/stream_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_protocol/session_protocol.h"

namespace korvel {
namespace {

using namespace std::string_literals;

// Every token as text: T[...] text, C.. a control in hex, E... an escape
// sequence, S[...] a control sequence (parts of a parameter joined by ':'),
// OSC[...] and DCS<header>[...] strings, with + where the data was cut. Text
// runs next to each other are one, as a read may end inside one.
class Recorder : public TokenSink {
 public:
  // The whole trace so far, in the order the tokens came. The tests compare it as one string, so a
  // token missing, doubled or out of place shows up.
  std::string tokens;

  // A run that continues the last one goes in before its closing bracket: "ab" and then "c" give
  // T[abc], not T[ab]T[c]. The bracket alone would not tell, as S[..], M[..] and uncut strings end
  // in one too, hence `in_text_`.
  void text(std::string_view characters) override {
    if (tokens.size() >= 1 && tokens.back() == ']' && in_text_) {
      tokens.insert(tokens.size() - 1, characters);
      return;
    }
    tokens += "T[";
    tokens += characters;
    tokens += ']';
    in_text_ = true;
  }
  // Two hex digits hold any unsigned char, so with the C and the terminating NUL four of the eight
  // bytes are used.
  void control(unsigned char code) override {
    char hex[8];
    std::snprintf(hex, sizeof hex, "C%02x", code);
    tokens += hex;
    in_text_ = false;
  }
  // Written without brackets, intermediates before the final byte: ESC ( 0 becomes E(0.
  void escape(const Sequence& s) override {
    tokens += 'E';
    tokens += s.intermediate_text();
    tokens += s.final;
    in_text_ = false;
  }
  void control_sequence(const Sequence& s) override {
    tokens += "S[";
    tokens += header(s);
    tokens += ']';
    in_text_ = false;
  }
  // Only a device control string has a header to show. The + stands after the bracket, so it can't
  // be taken for a byte of the data.
  void string(StringKind kind, const Sequence& h, std::string_view data, bool cut) override {
    tokens += kind == StringKind::kOperatingSystem ? "OSC" : "DCS";
    if (kind == StringKind::kDeviceControl) tokens += header(h);
    tokens += '[';
    tokens += data;
    tokens += cut ? "]+" : "]";
    in_text_ = false;
  }
  void mark(std::string_view body) override {
    tokens += "M[";
    tokens += body;
    tokens += ']';
    in_text_ = false;
  }

 private:
  // A missing part is written as nothing rather than as 0, which keeps ESC [ ; 5 H (";5H") apart
  // from a sequence that sends the zero. With no parameters at all only the leader, the
  // intermediates and the final byte remain.
  static std::string header(const Sequence& s) {
    std::string out;
    if (s.leader != 0) out.push_back(s.leader);
    for (int i = 0; i < s.parameter_count; ++i) {
      if (i > 0) out += ';';
      const auto& p = s.parameters[static_cast<std::size_t>(i)];
      for (int k = 0; k < p.part_count; ++k) {
        if (k > 0) out += ':';
        if (p.parts[static_cast<std::size_t>(k)] != Sequence::kMissing) {
          out += std::to_string(p.parts[static_cast<std::size_t>(k)]);
        }
      }
    }
    out += s.intermediate_text();
    out += s.final;
    return out;
  }
  // True while the last token is a text run; every other kind of token clears it, so text after
  // one opens a new T[.
  bool in_text_ = false;
};

// Feeds all the reads to one tokenizer and one recorder, so that a sequence, character or string
// begun in one read can end in a later one.
std::string tokens_of(const std::vector<std::string>& reads, bool utf8 = true) {
  StreamTokenizer tokenizer(utf8);
  Recorder recorder;
  for (std::string_view read : reads) {
    // A mark ends a feed: the rest of the read is fed on.
    while (!read.empty()) read.remove_prefix(tokenizer.feed(read, recorder));
  }
  return recorder.tokens;
}

// The cases spell out the body they expect (barrier;42;7;9;00ff) instead of deriving it, so they
// also hold the formatter to that text. This string and the two below must stand before `kCases`,
// whose entries are built from them in order of definition.
const std::string kMark = format_session_mark({SessionMarkKind::kBarrier, 42, 7, 9, "00ff"});

// One parameter more than `kMostParameters`: the 17th is dropped, yet the sequence is still handed
// on. The X after it shows that text resumes right behind the final byte.
const std::string kSeventeen = "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mX";
// 2002 bytes of data against the limit of 512: "0;" takes two, so 510 of the t's are left in the
// expected token.
const std::string kLongTitle = "\x1b]0;" + std::string(2000, 't') + "\x07";

// Each case runs whole, at every split and byte by byte. Literals are broken up where the next
// character would otherwise be read as a further hex digit, as in "\xc3" "b". A plain literal also
// ends at its first NUL, so a case with one would need the s suffix.
const struct {
  const char* name;
  std::string bytes;
  bool utf8;
  std::string tokens;
} kCases[] = {
    {"text and controls", "ab\r\ncd\tx\x7f" "y", true, "T[ab]C0dC0aT[cd]C09T[xy]"},
    {"control sequences", "\x1b[1;31mA\x1b[?1049h\x1b[ q\x1b[>c", true, "S[1;31m]T[A]S[?1049h]S[ q]S[>c]"},
    {"missing parameters", "\x1b[;5H\x1b[m\x1b[;m", true, "S[;5H]S[m]S[;m]"},
    {"escape sequences", "\x1b(0\x1b" "7\x1b#8\x1b" "c\x1b%G", true, "E(0E7E#8EcE%G"},
    {"C1 controls as escapes", "\xc2\x84\xc2\x8f" "a\x1b" "D", true, "EDEOT[a]ED"},
    {"C1 introducers in UTF-8", "\xc2\x9b" "2J\xc2\x9d" "0;t\xc2\x9c" "x\xc2\x90$qm\xc2\x9c", true,
     "S[2J]OSC[0;t]T[x]DCS$q[m]"},
    {"C1 of single bytes", "\x9b" "5m\x84\xe9", false, "S[5m]EDT[\xe9]"},
    {"C1 bytes in UTF-8 are malformed text", "\x9b" "5m", true, "T[\xef\xbf\xbd" "5m]"},
    {"box drawing and accents", "\xe2\x94\x8c\xe2\x94\x80\xc3\xa9!", true, "T[\xe2\x94\x8c\xe2\x94\x80\xc3\xa9!]"},
    {"malformed UTF-8", "a\xc3" "b\xe2\x94\xff\xed\xa0\x80\xf4\x90\x80\x80", true,
     // one replacement for each character cut short and each byte that starts none
     "T[a\xef\xbf\xbd" "b" + [] {
       // The nine: e2 94 cut short is one and ff another; ed can't be followed by a0, so ed, a0
       // and 80 make three; f4 can't be followed by 90, so f4, 90, 80 and 80 make four.
       std::string replacements;
       for (int i = 0; i < 9; ++i) replacements += "\xef\xbf\xbd";
       return replacements;
     }() + "]"},
    {"a character cut by ESC", "\xe2\x94\x1b[m", true, "T[\xef\xbf\xbd]S[m]"},
    {"strings", "\x1b]2;title\x1b\\\x1bPq#0\x1b\\\x1b_apc\x1b\\\x1b^pm\x07\x1bXsos\x9c\x1b\\", true,
     "OSC[2;title]DCSq[#0]"},
    {"a string left for an escape sequence", "\x1b]0;abc\x1b[1mx\x1bPq\x1b" "7", true, "S[1m]T[x]E7"},
    {"CAN and SUB abort", "\x1b[1\x18m\x1b]0;x\x1a" "y\x1b(\x18" "B", true, "T[myB]"},
    {"controls inside a sequence run at once", "\x1b[1\r\n2H", true, "C0dC0aS[12H]"},
    {"controls inside strings", "\x1bPq\r\x07x\x1b\\\x1b]0;a\rb\x07", true, "DCSq[\r\x07x]OSC[0;ab]"},
    {"a private marker late", "\x1b[1?2hX\x1b[1$?p", true, "T[X]"},
    // Hostile: too much of everything.
    {"17 parameters", kSeventeen, true, "S[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m]T[X]"},
    {"colon SGR", "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3m", true,
     "S[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3m]"},
    {"too many parts", "\x1b[38:2:1:2:3:4:5:6:7:8m", true, "S[38:2:1:2:3:4m]"},
    {"numbers capped", "\x1b[99999999999999999999;0070000;65535H", true, "S[65535;65535;65535H]"},
    {"too many intermediates", "\x1b[1 !\"q\x1b()*Bx\x1b[1 !q", true, "T[x]S[1 !q]"},
    {"a long string cut", kLongTitle, true, "OSC[0;" + std::string(510, 't') + "]+"},
    {"REP hangs of libvterm", "\r\xe2\x80\x8b\x1b([5b" "x\xc2\x8f\x1b[\x1b[b" "x\xc2\x90\x1b[b", true,
     "C0dT[\xe2\x80\x8b]E([T[5bx]EOS[b]T[x]S[b]"},
    {"unknown status request", "\x1bP$q(\x1b\\", true, "DCS$q[(]"},
    // korvel's marks, and strings that only look like one.
    {"a mark", "before\x1b[31m" + kMark + "after", true, "T[before]S[31m]M[barrier;42;7;9;00ff]T[after]"},
    {"a mark after the start of one cut short", "\x1bPkorvel;rel" + kMark + kMark + "end", true,
     "M[barrier;42;7;9;00ff]M[barrier;42;7;9;00ff]T[end]"},
    {"a mark ends a sequence under way", "\x1b[3" + kMark + "1m", true, "M[barrier;42;7;9;00ff]T[1m]"},
    {"a mark from a C1 introducer", "\x90korvel;release;1;ab\x1b\\", false, "M[release;1;ab]"},
    {"too long for a mark", "\x1bPkorvel;" + std::string(86, 'x') + "\x1b\\", true,
     "DCSk[orvel;" + std::string(86, 'x') + "]"},
    {"another string", "\x1bPkorvex;release;1;ab\x1b\\", true, "DCSk[orvex;release;1;ab]"},
    {"a header with parameters", "\x1bP1korvel;release;1;ab\x1b\\", true, "DCS1k[orvel;release;1;ab]"},
    {"a mark cut off by a sequence", "\x1bPkorvel;release;1;ab\x1b[m", true, "S[m]"},
    {"a mark cancelled", "\x1bPkorvel;rel\x18" "ease\x1b\\", true, "T[ease]E\\"},
    {"ended by the C1 terminator", "\x1bPkorvel;release;1;ab\x9c", false, "DCSk[orvel;release;1;ab]"},
};

TEST(StreamTokenizer, ReadsStreamsAsTheParserDoes) {
  for (const auto& c : kCases) EXPECT_EQ(tokens_of({c.bytes}, c.utf8), c.tokens) << c.name;
}

// A control sequence lying whole in a read can be taken in one go, while a split one goes through
// the state machine; holding both to the same expected tokens keeps the two paths in step.
TEST(StreamTokenizer, AnySplitGivesTheSameTokens) {
  for (const auto& c : kCases) {
    // Both halves are never empty. The work grows with the square of a case's length: the 2005
    // bytes of `kLongTitle` are already read 2004 times over.
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      EXPECT_EQ(tokens_of({c.bytes.substr(0, at), c.bytes.substr(at)}, c.utf8), c.tokens)
          << c.name << " split at " << at;
    }
    std::vector<std::string> bytes;
    for (char byte : c.bytes) bytes.emplace_back(1, byte);
    EXPECT_EQ(tokens_of(bytes, c.utf8), c.tokens) << c.name << " byte by byte";
  }
}

// The plain form of each control sequence, as the sink sees it.
class PlainForms : public TokenSink {
 public:
  std::vector<std::string> forms;
  void text(std::string_view) override {}
  void control(unsigned char) override {}
  void escape(const Sequence&) override {}
  // Copied into a string, since the view is valid only during this call.
  void control_sequence(const Sequence& s) override { forms.emplace_back(s.plain_form); }
  void string(StringKind, const Sequence&, std::string_view, bool) override {}
  void mark(std::string_view) override {}
};

// Each case is a single control sequence, handed on whether or not it has a plain form. Comparing
// whole vectors tells an empty form from a sequence that never came.
TEST(StreamTokenizer, APlainFormIsTheSequencesOwnBytesOnlyWhereTheyAreOne) {
  const struct {
    std::string bytes;
    std::string form;
  } cases[] = {
      {"\x1b[1;31m", "\x1b[1;31m"},
      {"\x1b[?1049h", "\x1b[?1049h"},
      {"\x1b[;5H", "\x1b[;5H"},
      {"\x1b[m", "\x1b[m"},
      {"\x1b[0070000H", ""},  // capped
      {"\x1b[38:5:1m", ""},
      {"\x1b[ q", ""},
      {"\xc2\x9b" "2J", ""},
      {"\x1b[1\r2H", ""},
      {kSeventeen.substr(0, kSeventeen.size() - 1), ""},
  };
  for (const auto& c : cases) {
    StreamTokenizer tokenizer(true);
    PlainForms whole;
    tokenizer.feed(c.bytes, whole);
    EXPECT_EQ(whole.forms, std::vector<std::string>{c.form}) << c.bytes;
    // Split across reads, the state machine reads it: no plain form.
    PlainForms split;
    // Two bytes are just the introducer in every case, ESC [ or the UTF-8 form of the C1 one, so
    // the sequence is always still open when the first read ends. The tokenizer is reused because
    // the whole read before left it in the ground state.
    tokenizer.feed(c.bytes.substr(0, 2), split);
    tokenizer.feed(c.bytes.substr(2), split);
    EXPECT_EQ(split.forms, std::vector<std::string>{""}) << c.bytes;
  }
}

// The returned counts matter as much as the tokens: the caller goes on from there, so one byte off
// would lose or repeat input.
TEST(StreamTokenizer, AFeedStopsRightAfterAMark) {
  const std::string stream = "a" + kMark + "\x1b[1mb" + kMark;
  StreamTokenizer tokenizer(true);
  Recorder recorder;
  EXPECT_EQ(tokenizer.feed(stream, recorder), 1 + kMark.size());
  EXPECT_EQ(recorder.tokens, "T[a]M[barrier;42;7;9;00ff]");
  // Five bytes for ESC [ 1 m and b, then the second mark, which ends exactly where the stream
  // does.
  EXPECT_EQ(tokenizer.feed(std::string_view(stream).substr(1 + kMark.size()), recorder), 5 + kMark.size());
  EXPECT_EQ(recorder.tokens, "T[a]M[barrier;42;7;9;00ff]S[1m]T[b]M[barrier;42;7;9;00ff]");
}

// Without the first interruption the 3 and the 1m would join into S[31m]. The second drops the two
// bytes of a begun character without a U+FFFD, unlike a character cut short by other input.
TEST(StreamTokenizer, AnInterruptionEndsWhatWasUnderWay) {
  StreamTokenizer tokenizer(true);
  Recorder recorder;
  tokenizer.feed("\x1b[3", recorder);
  tokenizer.interrupt();
  tokenizer.feed("1mx\xe2\x94", recorder);
  tokenizer.interrupt();
  tokenizer.feed("y", recorder);
  EXPECT_EQ(recorder.tokens, "T[1mxy]");
}

}  // namespace
}  // namespace korvel
