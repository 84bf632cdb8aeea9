// Runs of text written directly into the cells leave exactly the display libvterm
// alone makes of the same bytes: two emulators, one with the direct way and one
// without, are fed the same writes and compared after each.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "emulator/screen_emulator.h"

namespace korvel {
namespace {

using namespace std::string_literals;

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Feeds `writes` to both emulators and compares after each; returns the cells the
// direct way wrote, or -1 once the two differ.
long compare_after_each(const std::vector<std::string>& writes, bool utf8, const std::string& name) {
  // The two differ in the text path alone, so a difference between their displays comes from the
  // direct way and not from the settings.
  ScreenEmulator direct(utf8, ScreenEmulator::TextPath::kDirect);
  ScreenEmulator reference(utf8, ScreenEmulator::TextPath::kThroughLibvterm);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    direct.write(writes[i]);
    reference.write(writes[i]);
    // A cursor report shows libvterm's own cursor, and the next character its
    // pending wrap.
    const std::string probe = "\x1b[6n";
    // The probe becomes part of both streams, so it also lands between the halves of a sequence or
    // character that a write cut in two.
    direct.write(probe);
    reference.write(probe);
    const Display& a = direct.display();
    const Display& b = reference.display();
    // Equal cells would not be enough: a lost bell changes none of them, and a wrong cursor report
    // shows only in the answers.
    if (a.state() == b.state() && a.scrolls_since_paint() == b.scrolls_since_paint() &&
        a.bells_since_paint() == b.bells_since_paint() && direct.answers() == reference.answers()) {
      continue;
    }
    std::string cells;
    // Rows and columns count from 1. An entry reads (column,row)=character/attribute of the direct
    // way, then "not" and the reference's pair, all as decimal numbers: (3,1)=65/7 not 66/7.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (a.char_at(column, row) != b.char_at(column, row) ||
            a.attribute_at(column, row) != b.attribute_at(column, row)) {
          cells += " (" + std::to_string(column) + "," + std::to_string(row) + ")=" +
                   std::to_string(a.char_at(column, row)) + "/" + std::to_string(a.attribute_at(column, row)) +
                   " not " + std::to_string(b.char_at(column, row)) + "/" +
                   std::to_string(b.attribute_at(column, row));
          // Leaves only the loop over the columns. Once the text is past 400 characters, each
          // later row still adds its first differing cell, so a difference far down the screen is
          // not hidden by many above it.
          if (cells.size() > 400) break;
        }
      }
    }
    // An empty cell list with equal cursors and answers points to what is not printed here: the
    // scroll and bell counts, or another field of the state.
    ADD_FAILURE() << name << ": after write " << i << " the displays differ:" << cells << " cursor "
                  << int(a.state().cursor_column) << "," << int(a.state().cursor_row) << " not "
                  << int(b.state().cursor_column) << "," << int(b.state().cursor_row) << " answers "
                  << direct.answers() << " not " << reference.answers();
    return -1;
  }
  return static_cast<long>(direct.cells_written_directly());
}

TEST(DirectText, HandMadeStreamsGiveLibvtermsDisplay) {
  // Two of these make 144 characters. From column 70 they fill 11 cells to the edge, then a whole
  // row of 80, then 53 of a third, so one run wraps twice.
  const std::string x72(72, 'x');
  // How a case is cut into writes is part of the case, since the comparison runs between them. The
  // "run ending at column" names give the place after the run: nine letters from column 70 end at
  // 78 and Z goes to 79, while eleven fill the row to 80 and Z has to wrap. Some literals are
  // split, as "\x1b" "c", because \x takes every hex digit that follows; \x37 and \x38 stand for
  // the digits 7 and 8 for the same reason. The s suffix keeps the text after a NUL.
  const struct {
    const char* name;
    std::vector<std::string> writes;
    bool utf8;
    bool direct;  // whether the direct way is expected to be taken
  } cases[] = {
      {"plain text", {"hello, world\r\n", "second line of text"}, true, true},
      {"run ending at column 79", {"\x1b[1;70Habcdefghi", "Z"}, true, true},
      {"run ending at column 80", {"\x1b[1;70Habcdefghij", "Z"}, true, true},
      {"run ending at column 81", {"\x1b[1;70Habcdefghijk", "Z"}, true, true},
      {"run far past the edge", {"\x1b[1;70H" + x72 + x72}, true, true},
      {"wrap at the last column", {"\x1b[1;79Habcdefgh", "\x1b[1;80Habc"}, true, true},
      {"scroll at the bottom", {"\x1b[25;1H" + x72 + x72 + "\r\n" + x72, "\x1b[25;78Habcdef"}, true, true},
      {"REP after a run", {"abcdef\x1b[3b", "ghijk", "\x1b[b"}, true, true},
      {"combining character after a run", {"abcdef\xcc\x81", "ghijk", "\xcc\x81xyz"}, true, true},
      {"combining character after a run and a colour", {"abcdef", "\x1b[31m\xcc\x81", "ghijk\x1b[44m", "\xcc\x81"},
       true, true},
      {"combining character after a return", {"abcdef\r\xcc\x81", "ghijk\r", "\xcc\x81xyz\r\n\xcc\x81"}, true, true},
      {"combining character after a placement",
       {"\x1b[3;5Habcdef\x1b[3;11H\xcc\x81", "ghijk\x1b[3;6f\xcc\x81", "lmnop\x1b[9;9H\xcc\x81",
        "\x1b[2;70H\xe4\xb8\xad\x1b[mqr\x1b[2;72H\xcc\x81", "stu\x1b[0;0H\xcc\x81\x1b[99;99Hvw\x1b[;H\xcc\x81"},
       true, true},
      {"REP after a return and a placement", {"abcdef\r\x1b[2b", "ghijk\x1b[5;5H\x1b[3b", "lmn\x1b[1;2;3H\x1b[b"},
       true, true},
      {"placement in origin mode after a run", {"\x1b[5;10r\x1b[?6habcdef\x1b[1;7H\xcc\x81", "ghij\x1b[2;2H\x1b[b"},
       true, true},
      {"combining character after an erase", {"abcdef\x1b[1K\xcc\x81", "ghijk\x1b[S\xcc\x81xyz"}, true, true},
      {"run ending on a wide character's first half",
       {"\x1b[2;20H\xe4\xb8\xad\xe4\xb8\xad\x1b[41m\x1b[2;12Habcdefgh", "ij\x1b[2;1Habcdefghijklmnopq"}, true, true},
      {"run ending before a reset and a cursor report", {"abcdef\x1b" "c", "ghijkl\x1b[6n", "\x1b(0mnopq\x1b" "7"}, true,
       true},
      {"wide character before a run", {"\x1b[1;78H\xe4\xb8\xad\x0f", "abcdef", "\x1b[1;76H\xe4\xb8\xadxyzw"}, true,
       true},
      {"DEC graphics", {"\x1b(0lqqqqk\x1b(B after", "\x1b(0", "qqqqq\x1b(Aabc#def\x1b(Bghi"}, true, true},
      {"shift out and in", {"\x1b)0\x0eqqqqq\x0fqqqqq", "\x0e", "xxxx", "\x0f", "qqqq"}, true, true},
      {"single shifts", {"\x1b*0\x1bNqqqqq", "\x1b+0\x1bO", "qqqq\x1bN", "q", "qqq"}, true, true},
      {"locking shifts", {"\x1b*0\x1bnqqqqq", "\x1b\x0fqqqqq", "\x1bo", "qqq\x0fqqq"}, true, true},
      {"insert mode", {"0123456789\r\x1b[4habcdef", "ghijkl\x1b[4lmnopq", "\r\x1b[2;4habcd\x1b[4;1lefgh"}, true,
       true},
      {"insert mode split", {"0123456789\r\x1b[4", "habcdef\x1b[", "4", "lghijkl"}, true, true},
      {"a colour dropped whole between text", {"\x1b(0\xe2\x94\x80\x1b[38:2:2:3mqq\x1b(B"}, true, false},
      {"insert mode reset as a later mode", {"0123456789\r\x1b[4habcdef", "\x1b[1;4lghijkl", "\r\x1b[4lmnop"}, true,
       true},
      {"left and right margins",
       {"\x1b[?69h\x1b[10;20s\x1b[1;15Habcdefghijklmnop", "\x1b[?69lqrstuvwxyz"}, true, true},
      {"double-width lines", {"\x1b#6abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH", "\r\n\x1b#3top half\x1b#5abc"},
       true, true},
      {"double-width line scrolled up", {"\x1b[25;1H\x1b#6wide\r\n", "abcdefg\x1b[24;1Hhijklmn"}, true, true},
      {"split UTF-8 character", {"abc\xc3", "defgh\xa9ijklm", "\r\nnopqrs"}, true, true},
      {"UTF-8 partial then text", {"\xc3", "abcdef", "\r\n", "\xa9ghijk"}, true, false},
      {"UTF-8 partial kept past controls", {"ab\xc5", "\x1b[6n", "Hijklm", "\xa9nopqrs"}, true, false},
      {"text running into a cut character", {"\x1b[22;20H+u)+ELJQR\xe4", "\xb8\xad" "w", "abcdefg\xe4\r\n"}, true, false},
      {"UTF-8 then text in one write", {"\xe2\x94\x80" "abcdef\r\nghijkl"}, true, true},
      {"control sequence split", {"\x1b[", "31mabcdef", "\x1b[3", "1;4", "7mxyzxyz", "\x1b", "[0mqwerty"}, true,
       true},
      {"strings", {"\x1b]0;title\x07" "abcdef", "\x1b]0;ti", "tle\x1b\\abcdef", "\x1bPq#0abc\x1b\\xyzxyz"}, true,
       true},
      {"strings ended oddly", {"\x1b]0;abc\x18" "defgh", "\x1b]0;x\x1b[1mabcdef", "\x1b]0;x\x1b\x07" "abcdef"},
       true, true},
      {"string holding controls", {"\x1bXab\x0e" "cd\x1b\\efghij", "\x1b]0;\x0f\x07" "klmno", "\x0fqrstuv"}, true, true},
      {"reset", {"\x1b(0\x1b[4h\x1b" "cqqqqq", "\x1b(0\x1b[4h\x1b[!pqqqqq", "\x1b[?69h\x1b[!pabcdef"}, true, true},
      {"soft reset keeps insert mode", {"0123456789\r\x1b[4h\x1b[!pabcdef", "\x1b[4lghijkl"}, true, true},
      {"reset inside a string", {"\x1b(0\x1b]0;x\x1b" "cqqqqq"}, true, true},
      {"sets designated again", {"\x1b(0qq\x1b(0qq\x1b(B\x1b[mab\x1b(B\x1b[mcd", "\x1b)0\x0e\x1b)0qq\x0f\x1b)Bqq",
                                 "\x1b(0\x1b[!p\x1b(0qq\x1b" "c\x1b(Bqq"}, true, true},
      {"saved cursor and charsets", {"\x1b(0\x1b\x37\x1b(B\x1b\x38qqqqq", "\x1b(B\x1b\x37\x1b(0\x1b\x38qqqq", "\x1b(Bqqqqq"}, true,
       true},
      {"alternate screen saves the cursor", {"\x1b(0\x1b[?1049h\x1b(Bqqqq\x1b[?1049lqqqqq"}, true, true},
      {"no autowrap", {"\x1b[?7l\x1b[1;75Habcdefghij", "klmnop\x1b[?7hqrstuvw"}, true, true},
      {"tabs, backspaces, DEL and NUL", {"abc\tdefgh\bijk", "lmn\x7f" "opq\x00rst\r\n"s, "\tuvwxyz\b\bAB"}, true, true},
      {"colours and cursor moves", {"\x1b[31;44mabcdef\x1b[5;10H\x1b[1mghijkl\x1b[0K\x1b[2Jmnopqr"}, true, true},
      {"scroll region", {"\x1b[5;10r\x1b[10;1Habcdefgh\r\nijklmnop\x1b[r"}, true, true},
      {"C1 controls of single bytes", {"\x9b" "31mabcdef", "\x9d" "0;x\x9c" "ghijkl", "\xe9mnopqr\r\nstuvw"}, false,
       false},
      {"C1 as text in UTF-8", {"\x9b" "31mabcdef", "\r\n\x1b[2;1Habcdef"}, true, false},
      {"box drawing", {"\xe2\x94\x8c" + repeated("\xe2\x94\x80", 30) + "\xe2\x94\x90\r\n", "\xe2\x94\x82 text \xe2\x94\x82"},
       true, true},
      {"box drawing past the edge", {"\x1b[1;70H" + repeated("\xe2\x95\x90", 25), repeated("\xe2\x96\x91", 90)}, true, true},
      {"accents and combining characters", {"caf\xc3\xa9 na\xc3\xafve e\xcc\x81t\xc3\xa9 \xc3\xa9\xcc\x81\xcc\x82xyz"}, true,
       true},
      {"combining at the last column", {"\x1b[1;75Habcdef\xcc\x81ghij"}, true, true},
      {"UTF-8 with line drawing in GL", {"\x1b(0\xe2\x94\x80qqqq\xc3\xa9qqqx\x1b(Bqqqq"}, true, false},
      {"wide characters among box drawing", {"\xe2\x94\x80\xe2\x94\x80\xe4\xb8\xad\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe4\xb8\xad"}, true,
       true},
      {"characters with stand-ins", {"a\xe2\x80\x90" "b\xe2\x80\x9c" "quoted\xe2\x80\x9d \xe2\x97\x86\xe2\x97\x86\xe2\x97\x86 \xe2\x94\x80\xe2\x94\x80"}, true,
       true},
      {"REP of box drawing", {"\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\x1b[75b", "ab\xe2\x80\x8b\x1b[3b"}, true, true},
      {"hostile sequences", {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18mabcdef",
                             "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3mghijkl", "\x1bP$q(\x1b\\mnopqr"},
       true, true},
  };
  for (const auto& c : cases) {
    const long direct = compare_after_each(c.writes, c.utf8, c.name);
    // A result of -1 has been reported already. A case marked false asserts nothing about the
    // path: it may be written directly or not, as long as the displays agree.
    if (direct >= 0 && c.direct) {
      EXPECT_GT(direct, 0) << c.name << ": the direct way was never taken";
    }
  }
}

// Printable text mixed with the sequences programs send, split into writes of any
// size.
std::string random_stream(std::mt19937& random, bool utf8) {
  // Gives 0 to n - 1 and advances the shared generator, so one draw more or fewer anywhere changes
  // the rest of the stream for that seed.
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // The upper bound is left out: number(27) gives "0" to "26", which reaches past both ends of the
  // rows 1 to 25.
  const auto number = [&](int n) { return std::to_string(pick(n)); };
  static const char* const kFixed[] = {
      "\r",          "\n",         "\r\n",        "\t",         "\b",          "\x1b(0",      "\x1b(B",
      "\x1b(A",      "\x1b)0",     "\x0e",        "\x0f",       "\x1b[4h",     "\x1b[4l",     "\x1b[?69h",
      "\x1b[?69l",   "\x1b[!p",    "\x1b\x37",    "\x1b\x38",   "\x1b#6",      "\x1b#5",      "\x1b#3",
      "\x1b*0",      "\x1bN",      "\x1bn",       "\x1b[?7l",   "\x1b[?7h",    "\x1b]0;title\x07",
      "\x1b]2;a\x1b\\", "\x1bPq\x1b\\", "\x18",     "\x1a",       "\x1b[b",      "\x1b[3b",     "\x1b[?1049h",
      "\x1b[?1049l", "\x1b[s",     "\x1b[u",      "\x1b[?25l",  "\x1b[?25h",   "\x1b[L",      "\x1b[2P",
      "\x1b[3@",     "\x1bM",      "\x1b" "D",     "\x1b[r",     "\x7f",        "\x1b[K",      "\x1b[2J",
      "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19m", "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:1:2:3;4:3m",
      "\x1bP$q(\x1b\\", "\x1bP$qm\x1b\\", "\xe2\x80\x8b\x1b[5b", "\x1b([", "\x1b(0\x1b[s\x1b(B", "\x1b[u",
      "\xc2\x8f", "\xc2\x90",
  };
  // The last two are the halves of the first, so a stream holds lone lead and continuation bytes
  // that may or may not meet. The pick(6) below has to follow the number of entries.
  static const char* const kUtf8[] = {"\xc3\xa9", "\xe2\x94\x80", "\xe4\xb8\xad", "\xcc\x81", "\xc3", "\xa9"};
  // Characters of runs of UTF-8 text: box drawing, shades, accents, a stand-in,
  // wide and combining ones among them.
  static const char* const kUtf8Text[] = {"\xe2\x94\x80", "\xe2\x94\x82", "\xe2\x94\x8c", "\xe2\x95\x90",
                                          "\xe2\x96\x92", "\xc3\xa9", "\xe2\x80\x90", "a",
                                          " ",            "\xe4\xb8\xad", "\xcc\x81",   "\xe2\x80\x8b"};
  std::string stream;
  // Set while the token just added was a group of digits, so that two groups never come one after
  // the other and join into a larger count.
  bool after_digits = false;
  const int tokens = 50 + pick(300);
  for (int t = 0; t < tokens; ++t) {
    const int kind = pick(100);
    // Right after digits, a kind below 5 falls through to the next branch and becomes a text run,
    // which holds no digits.
    if (kind < 5 && !after_digits) {
      // Digits a few at a time: a sequence started by a stray byte then takes
      // them as its count, and libvterm repeats a character that many times.
      for (int i = 0, length = 1 + pick(3); i < length; ++i) stream.push_back(static_cast<char>('0' + pick(10)));
      after_digits = true;
      continue;
    }
    after_digits = false;
    if (kind < 45) {
      // Three runs in four have at most 30 characters; the others go up to 200, enough to wrap
      // more than once on an 80-column row.
      const int length = 1 + (pick(4) == 0 ? pick(200) : pick(30));
      for (int i = 0; i < length; ++i) {
        // 0x20 plus 0 to 94 ends at 0x7e, so DEL does not come from here.
        char byte = static_cast<char>(0x20 + pick(95));
        // Digits become spaces for the reason given above: a long run of them after a stray
        // sequence start would be read as a huge repeat count.
        if (byte >= '0' && byte <= '9') byte = ' ';
        stream.push_back(byte);
      }
    } else if (kind < 55) {
      // The ranges take in the ordinary and bright colours as well as numbers without a meaning,
      // and a 38 or 48 followed by too few numbers.
      stream += "\x1b[" + number(50) + ";" + number(110) + "m";
    } else if (kind < 63) {
      // Row 0 to 26 and column 0 to 82 go past the screen on both sides, so the clamping of a
      // placement is compared too.
      stream += "\x1b[" + number(27) + ";" + number(83) + "H";
    } else if (kind < 66) {
      // Top and bottom are drawn independently, so the region can also be empty, upside down or
      // start at 0.
      stream += "\x1b[" + number(26) + ";" + number(26) + "r";
    } else if (kind < 69) {
      stream += "\x1b[" + number(82) + "C";
    } else if (kind < 72) {
      // In the single-byte mode this is 0x80 to 0xff, C1 controls included, so a byte may open a
      // control sequence or a string that swallows the tokens after it.
      stream += utf8 ? kUtf8[pick(6)] : std::string(1, static_cast<char>(0x80 + pick(128)));
    } else if (kind < 75) {
      for (int i = 0, length = 1 + pick(60); i < length; ++i) {
        // One character in four is drawn from all twelve entries, the others from the first nine,
        // which take one cell each. The wide, combining and zero-width ones at the end thus make
        // up about one in sixteen; a new entry belongs on the matching side of that border. The
        // single bytes start at 0xa0, above the C1 controls, so that a run stays text.
        stream += utf8 ? kUtf8Text[pick(pick(4) == 0 ? 12 : 9)] : std::string(1, static_cast<char>(0xa0 + pick(96)));
      }
    } else if (kind < 77) {
      stream.push_back(static_cast<char>(pick(256)));  // any byte at all
    } else if (kind < 78) {
      // Only one token in a hundred, since a full reset undoes the modes, margins and sets that
      // earlier tokens have built up.
      stream += "\x1b" "c";
    } else {
      // The count comes from the array itself, so sequences can be added to the list freely,
      // though each addition changes the stream every seed gives.
      stream += kFixed[pick(sizeof kFixed / sizeof kFixed[0])];
    }
  }
  return stream;
}

// Does not go through compare_after_each, whose cursor report would put an ESC into the sequence
// that has to stay open across the take.
TEST(DirectText, ADisplayTakenBackInTheMiddleOfASequence) {
  // The display comes back between two reads of one sequence: the sequence goes
  // on after the cursor given back to libvterm, for both ways alike.
  ScreenEmulator direct(true, ScreenEmulator::TextPath::kDirect);
  ScreenEmulator reference(true, ScreenEmulator::TextPath::kThroughLibvterm);
  DisplayState state = DisplayState::fresh();
  state.cursor_column = 10;
  state.cursor_row = 3;
  // The first write ends after ESC [ and the last begins with 4l, so insert mode is switched off
  // only if the sequence survives the take. "take" is a marker in the list and is not written to
  // either emulator.
  for (const std::string& bytes : {"0123456789\r\x1b[4h\x1b["s, "take"s, "4labcdefgh"s}) {
    if (bytes == "take") {
      direct.take_display(state);
      reference.take_display(state);
      continue;
    }
    direct.write(bytes);
    reference.write(bytes);
  }
  // Checks that the two agree, not what the display should hold; a mistake common to both ways
  // would pass.
  EXPECT_EQ(direct.display().state(), reference.display().state());
}

TEST(DirectText, RandomStreamsGiveLibvtermsDisplay) {
  long direct = 0;
  for (int seed = 1; seed <= 8000; ++seed) {
    // A fresh generator for each seed lets a failing one be run alone. It makes the stream first
    // and then the cuts, so both depend on the seed.
    std::mt19937 random(static_cast<unsigned>(seed));
    // Every fourth seed runs in the single-byte mode: 2000 of the 8000.
    const bool utf8 = seed % 4 != 0;
    const std::string stream = random_stream(random, utf8);
    std::vector<std::string> writes;
    for (std::size_t at = 0; at < stream.size();) {
      // A third of the writes have 1 to 8 bytes, which often cuts a sequence or a character in
      // two; the others have up to 400. The last size may run past the end: substr stops there and
      // the loop ends.
      const std::size_t size = random() % 3 == 0 ? 1 + random() % 8 : 1 + random() % 400;
      writes.push_back(stream.substr(at, size));
      at += size;
    }
    const long cells = compare_after_each(writes, utf8, "seed " + std::to_string(seed));
    // Stops at the first seed that differs; its number is in the reported name.
    if (cells < 0) break;
    direct += cells;
  }
  // Without this the test would also pass if the direct way were never taken, as both emulators
  // would then do the same. The bar is low, 2.5 cells a seed on average. After an early break the
  // total covers only the seeds before it, so this may fail as well.
  EXPECT_GT(direct, 20000) << "the direct way was seldom taken";
}

}  // namespace
}  // namespace korvel
