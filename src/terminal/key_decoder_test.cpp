// The key decoder: what a terminal sends for a key, and the PC codes it becomes.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

// All the keys in `bytes`, decoded as a whole (nothing more will come).
std::vector<int> codes_of(std::string_view bytes) {
  // The codes of successive keys run together in one flat list, so an extended key shows up as 0
  // followed by its scan code, with no mark between keys.
  std::vector<int> codes;
  while (!bytes.empty()) {
    // With `complete` true a lone Escape or a cut-off sequence is decided at once. An incomplete
    // result has length 0, and the loop needs progress on each pass to end.
    const DecodedKey k = decode_key(bytes, true);
    EXPECT_NE(k.kind, DecodedKey::Kind::kIncomplete);
    EXPECT_GT(k.length, 0u);
    // A dropped sequence has a code count of 0, so it adds nothing here while its bytes are still
    // taken below.
    for (int i = 0; i < k.code_count; ++i) codes.push_back(k.codes[i]);
    // Decoding resumes right after the bytes taken: Escape before a carriage return has length 1,
    // so the next pass sees the return alone and the list becomes 27, 13.
    bytes.remove_prefix(k.length);
  }
  return codes;
}

struct KeyCase {
  const char* what;
  // A std::string can hold the zero byte of Ctrl+@, which is built with an explicit length because
  // a plain literal would end at it.
  std::string bytes;
  std::vector<int> codes;
};

// Rows with several keys in a row also check lengths, since a wrong one would shift the start of
// the next key. In the rxvt row, number 13 gives F3; the suffix `$` adds Shift for scan code 86
// and `^` adds Ctrl for 96.
TEST(KeyDecoder, TerminalSequencesGiveThePcCodes) {
  // Some literals are split, as in "\x1b" "1", because a hex escape swallows all hex digits that
  // follow it.
  const KeyCase cases[] = {
      {"letters and digits", "aZ7 ~", {'a', 'Z', '7', ' ', '~'}},
      {"Enter as CR and as LF", "\r\n", {13, 13}},
      {"Backspace as DEL and as BS", "\x7f\b", {8, 8}},
      {"Tab, Ctrl+letters", "\t\x01\x1a\x18", {9, 1, 26, 24}},
      {"Ctrl+@", std::string(1, '\0'), {0, 3}},
      {"Escape alone", "\x1b", {27}},
      {"Escape twice", "\x1b\x1b", {27, 27}},
      {"xterm F1-F4 (SS3)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68, 0, 133, 0, 134}},
      {"old xterm and rxvt F1-F4", "\x1b[11~\x1b[14~", {0, 59, 0, 62}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[E", {0, 59, 0, 63}},
      {"Shift F1, F5, F10, F12", "\x1b[1;2P\x1b[15;2~\x1b[21;2~\x1b[24;2~", {0, 84, 0, 88, 0, 93, 0, 136}},
      {"Ctrl F1, F10", "\x1b[1;5P\x1b[21;5~", {0, 94, 0, 103}},
      {"Alt F1, F10", "\x1b[1;3P\x1b[21;3~", {0, 104, 0, 113}},
      {"Alt wins over Ctrl and Shift", "\x1b[1;8P\x1b[1;6Q", {0, 104, 0, 95}},
      {"SS3 with a modifier", "\x1bO2P\x1bO1;5Q", {0, 84, 0, 95}},
      {"rxvt and Linux shifted F3-F10", "\x1b[25~\x1b[34~", {0, 86, 0, 93}},
      {"rxvt suffixes", "\x1b[13$\x1b[13^", {0, 86, 0, 96}},
      {"arrows (CSI and SS3)", "\x1b[A\x1b[B\x1b[D\x1b[C\x1bOA\x1bOD", {0, 72, 0, 80, 0, 75, 0, 77, 0, 72, 0, 75}},
      {"Ctrl and Alt arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;3A\x1b[1;2A", {0, 115, 0, 116, 0, 152, 0, 72}},
      {"Home and End, every form", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
      {"PgUp, PgDn, Insert, Delete", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {0, 73, 0, 81, 0, 82, 0, 83}},
      {"Ctrl PgUp, Ctrl Delete", "\x1b[5;5~\x1b[3;5~", {0, 132, 0, 147}},
      {"Shift+Tab", "\x1b[Z", {0, 15}},
      {"Alt+letters", "\x1bx\x1bX\x1bq\x1bm", {0, 45, 0, 45, 0, 16, 0, 50}},
      {"Alt+digits, -, =", "\x1b" "1\x1b" "0\x1b-\x1b=", {0, 120, 0, 129, 0, 130, 0, 131}},
      {"Escape, then a key that is not Alt's", "\x1b\r\x1b.", {27, 13, 27, '.'}},
      {"Alt+[ and Alt+O typed alone", "\x1b[", {0, 26}},
      {"keypad in application mode", "\x1bOM\x1bOp\x1bOy\x1bOk", {13, '0', '9', '+'}},
      {"UTF-8 letters", "\xc3\xa9\xc3\x87\xe2\x96\x91\xcf\x80", {130, 128, 176, 227}},
      {"UTF-8 without a CP437 form", "\xe2\x82\xac", {'?'}},
      {"bytes that are not UTF-8", "\xe9x", {0xE9, 'x'}},
      {"unknown sequences dropped whole", "a\x1b[99~\x1b[?1;2c\x1b[I\x1b[200~b\x1b[1;2;3Ac\x1b[E", {'a', 'b', 'c'}},
      {"a cursor report is not a key", "\x1b[12;40R", {}},
      {"a sequence broken off by another key", "\x1b[1;\x1b[A", {0, 72}},
      {"a malformed mouse report dropped whole", "a\x1b[<-1;5;5Mb\x1b[1 2;3~c", {'a', 'b', 'c'}},
      {"X10 mouse reports dropped with their three bytes", "a\x1b[M !!b\x1b[M#\xff\x1b" "c", {'a', 'b', 'c'}},
      {"X10 mouse reports dropped whole, whatever their bytes", "a\x1b[M !!b\x1b[M\x1b[Ac\x1b[M\xff\xff\xff" "d",
       {'a', 'b', 'c', 'd'}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(codes_of(c.bytes), c.codes) << c.what;
}

TEST(KeyDecoder, AStartedKeyWaitsForTheRest) {
  // Each entry stops short of its end: "\x1b[M !" has five of the six bytes of an X10 report, and
  // "\xe2\x96" two of the three its lead byte calls for.
  const std::string incomplete[] = {"\x1b",   "\x1b[",  "\x1bO",    "\x1b[1;", "\x1b[15",
                                    "\x1b[[", "\x1b[M", "\x1b[M !", "\xc3",    "\xe2\x96"};
  for (const std::string& bytes : incomplete) {
    EXPECT_EQ(decode_key(bytes, false).kind, DecodedKey::Kind::kIncomplete) << bytes.size() << " bytes";
  }
  EXPECT_EQ(decode_key("\x1b[1;5", true).kind, DecodedKey::Kind::kDropped) << "cut off at the end: dropped";
  // The 42 bytes exceed the limit of 32, so the decoder gives up after 32 even though more may
  // come. KeyStream then skips the rest.
  EXPECT_EQ(decode_key(std::string(40, '1').insert(0, "\x1b["), false).kind, DecodedKey::Kind::kOverlong)
      << "too long to be a key";
  // The same two bytes wait when `complete` is false. Here the first becomes a raw key of length
  // 1, leaving 0x96 for a later call.
  const DecodedKey cut = decode_key("\xe2\x96", true);
  EXPECT_EQ(cut.kind, DecodedKey::Kind::kKey);
  EXPECT_EQ(cut.codes[0], 0xE2) << "a cut-off character is taken byte by byte";
}

TEST(KeyDecoder, KeysAsTheTerminalNamedThem) {
  const struct {
    const char* what;
    std::string bytes;
    KeyName name;
    char32_t character;
    // The xterm parameter less one: "\x1b[1;5A" carries 5, hence 4 for Ctrl.
    int modifiers;
  } cases[] = {
      {"Up, SS3", "\x1bOA", KeyName::kUp, 0, 0},
      {"Ctrl+Up", "\x1b[1;5A", KeyName::kUp, 0, 4},
      {"Shift+F5", "\x1b[15;2~", KeyName::kF5, 0, 1},
      {"Home, console", "\x1b[1~", KeyName::kHome, 0, 0},
      {"keypad 7", "\x1bOw", KeyName::kKeypad7, 0, 0},
      {"keypad Enter", "\x1bOM", KeyName::kKeypadEnter, 0, 0},
      {"Shift+Tab", "\x1b[Z", KeyName::kTab, 0, 1},
      {"Enter", "\r", KeyName::kEnter, 0, 0},
      {"Backspace", "\x7f", KeyName::kBackspace, 0, 0},
      {"Escape", "\x1b", KeyName::kEscape, 0, 0},
      {"Ctrl+H", "\x08", KeyName::kNone, 8, 0},
      {"line feed", "\n", KeyName::kNone, '\n', 0},
      {"Alt+x", "\x1bx", KeyName::kNone, 'x', 2},
      {"a character", "\xc3\xa9", KeyName::kNone, 0xe9, 0},
  };
  for (const auto& c : cases) {
    const DecodedKey k = decode_key(c.bytes, true);
    EXPECT_EQ(k.kind, DecodedKey::Kind::kKey) << c.what;
    EXPECT_EQ(k.length, c.bytes.size()) << c.what;
    EXPECT_EQ(k.name, c.name) << c.what;
    // Named keys may carry a character too (Enter has 13), so the zeros in their rows are not
    // compared.
    if (c.name == KeyName::kNone) {
      EXPECT_EQ(k.character, c.character) << c.what;
    }
    EXPECT_EQ(k.modifiers, c.modifiers) << c.what;
  }
  // The character 0xE9 equals that of the UTF-8 row above; `raw` is what tells the lone byte from
  // the decoded letter.
  const DecodedKey latin1 = decode_key("\xe9", true);
  EXPECT_TRUE(latin1.raw);
  EXPECT_EQ(latin1.character, 0xe9u);
}

TEST(KeyDecoder, ReportsThatAreNoKeys) {
  const struct {
    std::string bytes;
    // kNone marks the mouse forms with two or four numbers instead of three: they are still taken
    // whole, but report nothing.
    TerminalReport report;
  } cases[] = {
      {"\x1b[200~", TerminalReport::kPasteStart}, {"\x1b[201~", TerminalReport::kPasteEnd},
      {"\x1b[I", TerminalReport::kFocusIn},       {"\x1b[O", TerminalReport::kFocusOut},
      {"\x1b[<0;10;5M", TerminalReport::kMouse},  {"\x1b[<1;2M", TerminalReport::kNone},
      {"\x1b[<0;1;2;3M", TerminalReport::kNone},
  };
  for (const auto& c : cases) {
    const DecodedKey k = decode_key(c.bytes, true);
    EXPECT_EQ(k.kind, DecodedKey::Kind::kDropped) << c.bytes.substr(1);
    EXPECT_EQ(k.length, c.bytes.size()) << c.bytes.substr(1);
    EXPECT_EQ(k.report, c.report) << c.bytes.substr(1);
  }
  // The same events in both encodings.
  const struct {
    std::string bytes;
    // X10 bytes are less 32: "`p9" gives 64, 80, 25. "#" gives 3, a release, stored as button 0;
    // "C" gives 35, whose motion bit keeps it from counting as a release.
    MouseReport mouse;
  } mice[] = {
      {"\x1b[<66;80;25m", {66, 80, 25, true}}, {"\x1b[M`p9", {64, 80, 25, false}},
      {"\x1b[<0;1;1M", {0, 1, 1, false}},     {"\x1b[M !!", {0, 1, 1, false}},
      {"\x1b[M#!!", {0, 1, 1, true}},         {"\x1b[MC*+", {35, 10, 11, false}},
      {"\x1b[M4*+", {20, 10, 11, false}},
  };
  for (const auto& c : mice) {
    // A finished report is decided without waiting, even when more bytes may follow.
    const DecodedKey k = decode_key(c.bytes, false);
    EXPECT_EQ(k.kind, DecodedKey::Kind::kDropped) << c.bytes.substr(1);
    EXPECT_EQ(k.length, c.bytes.size()) << c.bytes.substr(1);
    EXPECT_EQ(k.report, TerminalReport::kMouse) << c.bytes.substr(1);
    EXPECT_EQ(k.mouse.button, c.mouse.button) << c.bytes.substr(1);
    EXPECT_EQ(k.mouse.column, c.mouse.column) << c.bytes.substr(1);
    EXPECT_EQ(k.mouse.row, c.mouse.row) << c.bytes.substr(1);
    EXPECT_EQ(k.mouse.release, c.mouse.release) << c.bytes.substr(1);
  }
}

}  // namespace
}  // namespace korvel
