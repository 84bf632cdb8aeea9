// korvel-read's arguments: the requests they make, and the one-line message of
// each kind of bad usage.
#include "tools/read/read_request.h"

#include <gtest/gtest.h>

#include "tools/read/key_choice.h"

namespace korvel {
namespace {

// Takes the words by value so that a test can pass a braced list, which builds the vector in
// place. The vector holds views, not text: a word made on the spot, as one KEYS below is, lives
// until the end of the expression that holds the call, long enough for the parser to read it.
bool parse(std::vector<std::string_view> args, ReadRequest& request, std::string& error) {
  return parse_read_request(args, request, error);
}

// One request serves several calls here: parse_read_request starts by assigning a fresh
// ReadRequest, so an option of an earlier call cannot show in a later check. `error` gets no such
// reset, and on success it is left as it was.
TEST(ReadRequest, KeyRequests) {
  ReadRequest r;
  std::string error;
  ASSERT_TRUE(parse({"key"}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kKey);
  EXPECT_TRUE(r.key.keys.empty());
  EXPECT_EQ(r.timeout_ms, -1);
  // The parser reads --timeout before it hands the words to the kind, so --default finds its
  // required timeout wherever the two stand. "2.5" splits at the point: 2 * 1000 + 5 * 100 = 2500
  // ms.
  ASSERT_TRUE(parse({"key", "yn-", "--index", "--timeout", "2.5", "--default=N"}, r, error)) << error;
  EXPECT_EQ(r.key.keys, U"yn-");
  EXPECT_TRUE(r.key.index);
  EXPECT_EQ(r.timeout_ms, 2500);
  ASSERT_TRUE(r.key.default_key.has_value());
  // The default was given as N while KEYS holds n: the two count as the same key, and the answer
  // is the lower-case one.
  EXPECT_EQ(key_answer(*r.key.default_key), "n");
  // The part before the point may be empty as long as digits follow it: in ".05" the 0 counts
  // hundreds and the 5 tens, so 50 ms. Without KEYS, F1 need not be one of a set.
  ASSERT_TRUE(parse({"key", "--timeout", ".05", "--default", "F1"}, r, error)) << error;
  EXPECT_EQ(r.timeout_ms, 50);
  // A default is named as key prints it, a character the PC lacks or a byte that
  // is no UTF-8 as typed.
  for (const char* typed : {"\xe2\x82\xac", "\xff"}) {
    // Neither text is a key's name, so key_called falls back to the typed characters and wants
    // exactly one. The three bytes of the first decode to one character; 0xff never occurs in
    // UTF-8 and stands as a lone byte. The "y" makes KEYS a set of two, in which the default must
    // be found.
    ASSERT_TRUE(parse({"key", std::string(typed) + "y", "--timeout", "1", "--default", typed}, r, error)) << error;
    // The answer gives back the bytes as typed, even for the first character, whose key code is
    // set to '?'.
    EXPECT_EQ(key_answer(*r.key.default_key), typed);
  }
  // Two bytes of UTF-8 become one element of `keys`, so a position in KEYS counts characters, not
  // bytes.
  ASSERT_TRUE(parse({"key", "\xc3\xa9+"}, r, error)) << error;
  EXPECT_EQ(r.key.keys, U"\u00e9+") << "KEYS as given";
}

TEST(ReadRequest, LineAndMenuRequests) {
  ReadRequest r;
  std::string error;
  // Numbers are read as decimal, leading zeros included: "07" is 7 and "00" is 0. "-me" begins
  // with one dash, so it can't be taken for an option.
  ASSERT_TRUE(parse({"line", "20", "12", "30", "07", "00", "--default", "-me", "--hidden", "--max", "40"}, r, error))
      << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kLine);
  EXPECT_EQ(r.line.field.column, 20);
  EXPECT_EQ(r.line.field.row, 12);
  EXPECT_EQ(r.line.width, 30);
  EXPECT_EQ(r.line.field.background, 7);
  EXPECT_EQ(r.line.field.foreground, 0);
  EXPECT_EQ(r.line.default_text, U"-me");
  EXPECT_TRUE(r.line.hidden);
  EXPECT_EQ(r.line.max, 40);
  // The last column a field of 10 may start in: 71 + 10 - 1 = 80. The 13 characters of the default
  // exceed --max 12, which shortens the text instead of failing the request.
  ASSERT_TRUE(parse({"line", "71", "25", "10", "1", "15", "--default", "0123456789abc", "--max", "12"}, r, error));
  EXPECT_EQ(r.line.default_text, U"0123456789ab") << "cut to --max";
  ASSERT_TRUE(parse({"line", "1", "1", "10", "7", "0", "--default=--hidden"}, r, error)) << error;
  EXPECT_EQ(r.line.default_text, U"--hidden") << "an option's name, joined, is a value";
  // The word was used up as a value, so it must not also count as the option it spells.
  EXPECT_FALSE(r.line.hidden);

  // --index takes no value, so the 30 after it is X. The "--" ends the options and is itself
  // dropped; without it "--all" would be refused as an unknown option.
  ASSERT_TRUE(parse({"menu", "--index", "30", "10", "01", "15", "03", "00", "Backup", "--", "--all"}, r, error))
      << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kMenu);
  EXPECT_TRUE(r.menu.index);
  EXPECT_EQ(r.menu.items.background, 1);
  EXPECT_EQ(r.menu.items.foreground, 15);
  EXPECT_EQ(r.menu.bar_background, 3);
  EXPECT_EQ(r.menu.bar_foreground, 0);
  EXPECT_EQ(r.menu.answers, (std::vector<std::string>{"Backup", "--all"}));
  // Two items from row 24 end on row 24 + 2 - 1 = 25, the last one.
  ASSERT_TRUE(parse({"menu", "1", "24", "0", "7", "7", "0", "caf\xc3\xa9", "b"}, r, error)) << error;
  EXPECT_EQ(r.menu.answers[0], "caf\xc3\xa9");
  // The shown text is one CP437 byte per cell, so the item's width is 4 here although its UTF-8
  // form has 5 bytes. The answer keeps the UTF-8 bytes.
  EXPECT_EQ(r.menu.shown[0], "caf\x82");
  EXPECT_EQ(r.menu.start, 0u);
  // `start` is 0 both without a default and with the first item as default; this flag tells the
  // two apart when the time runs out.
  EXPECT_FALSE(r.menu.has_default);
}

TEST(ReadRequest, TheStartAndTheTimeoutOfEveryKind) {
  ReadRequest r;
  std::string error;
  ASSERT_TRUE(parse({"menu", "1", "1", "0", "7", "7", "0", "Apple", "Banana", "Cherry", "--default", "Cherry",
                     "--timeout", "1"},
                    r, error))
      << error;
  EXPECT_EQ(r.menu.start, 2u);
  EXPECT_TRUE(r.menu.has_default);
  EXPECT_EQ(r.timeout_ms, 1000);
  // With --index the value counts from 1 while `start` counts from 0, so 2 gives 1.
  ASSERT_TRUE(parse({"menu", "--index", "--default=2", "1", "1", "0", "7", "7", "0", "3", "2", "1"}, r, error))
      << error;
  EXPECT_EQ(r.menu.start, 1u) << "with --index, a number";
  ASSERT_TRUE(parse({"line", "1", "1", "10", "7", "0", "--default", "", "--timeout", "0.5"}, r, error)) << error;
  // The flag comes from the option's presence, not from its text, which is empty here as it would
  // be without --default.
  EXPECT_TRUE(r.line.has_default) << "an empty default is a start too";
  EXPECT_EQ(r.timeout_ms, 500);
  ASSERT_TRUE(parse({"line", "1", "1", "10", "7", "0"}, r, error)) << error;
  EXPECT_FALSE(r.line.has_default);
  EXPECT_EQ(r.timeout_ms, -1);
}

TEST(ReadRequest, CheckListRequests) {
  ReadRequest r;
  std::string error;
  // --on adds up over its uses, unlike --default, of which the last value counts. Marks follow the
  // items' order, not that of the options: var and home give true, false, true.
  ASSERT_TRUE(parse({"checklist", "10", "5", "1", "15", "3", "0", "home", "etc", "var", "--on", "var", "--on=home",
                     "--default", "etc"},
                    r, error))
      << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kCheckList);
  EXPECT_EQ(r.menu.answers, (std::vector<std::string>{"home", "etc", "var"}));
  EXPECT_EQ(r.menu.on, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(r.menu.start, 1u);
  // The items are themselves digits: by text, --on 2 would mark the first item, but by number it
  // marks the second.
  ASSERT_TRUE(parse({"checklist", "--index", "--on", "2", "10", "5", "1", "15", "3", "0", "2", "1"}, r, error))
      << error;
  EXPECT_EQ(r.menu.on, (std::vector<bool>{false, true})) << "with --index, numbers";
  // Column 73 passes here and 74 is refused in the bad usage below, so the mark takes 4 cells: 73
  // + 4 + 4 - 1 = 80.
  ASSERT_TRUE(parse({"checklist", "73", "25", "1", "15", "3", "0", "abcd"}, r, error)) << "the mark and the text fit";
}

TEST(ReadRequest, FormGaugeAndViewRequests) {
  ReadRequest r;
  std::string error;
  // A form's --default takes two words, a field number and a text. Numbers and texts are kept in
  // separate lists and paired by position, which holds because --default is the only option of a
  // form that adds a text. The joined "--default=2" still takes its text, "--x", from the next
  // word.
  ASSERT_TRUE(parse({"form", "10", "5", "20", "1", "15", "7", "0", "Name", "E-mail", "Password", "--default", "1",
                     "S\xc3\xb8ren", "--hidden=3", "--default=2", "--x", "--timeout", "9"},
                    r, error))
      << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kForm);
  EXPECT_EQ(r.form.labels.column, 10);
  EXPECT_EQ(r.form.labels.row, 5);
  EXPECT_EQ(r.form.labels.background, 1);
  EXPECT_EQ(r.form.labels.foreground, 15);
  EXPECT_EQ(r.form.field_background, 7);
  EXPECT_EQ(r.form.field_foreground, 0);
  EXPECT_EQ(r.form.width, 20);
  EXPECT_EQ(r.form.shown_labels, (std::vector<std::string>{"Name", "E-mail", "Password"}));
  EXPECT_EQ(r.form.label_width, 8u);
  // 10 + 8 + 1 = 19, the 8 being the length of "Password".
  EXPECT_EQ(r.form.field_column(), 19) << "after the longest label and a blank";
  // The third field was given no default and holds an empty text, so the list has one entry for
  // each label.
  EXPECT_EQ(r.form.defaults, (std::vector<std::u32string>{U"S\u00f8ren", U"--x", U""})) << "a text is any word but the form's own options";
  EXPECT_EQ(r.form.hidden, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(r.form.has_default);
  EXPECT_EQ(r.timeout_ms, 9000);
  // The search for the kind steps over three words for this --default: its name, value and text.
  // The empty label leaves the field in column 1 + 0 + 1 = 2, where a width of 79 just reaches
  // column 80.
  ASSERT_TRUE(parse({"--default", "1", "x", "form", "1", "25", "79", "1", "15", "7", "0", ""}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kForm) << "the option's text is not the kind";
  EXPECT_EQ(r.form.field_column(), 2) << "an empty label";
  EXPECT_EQ(r.form.defaults[0], U"x");

  ASSERT_TRUE(parse({"gauge", "11", "20", "60", "1", "14"}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kGauge);
  EXPECT_EQ(r.gauge.bar.column, 11);
  EXPECT_EQ(r.gauge.bar.row, 20);
  EXPECT_EQ(r.gauge.width, 60);
  EXPECT_EQ(r.gauge.bar.background, 1);
  EXPECT_EQ(r.gauge.bar.foreground, 14);

  // A lone "-" is too short to be an option word, so it arrives as the FILE operand. Parsing just
  // stores the name.
  ASSERT_TRUE(parse({"view", "5", "3", "76", "22", "1", "15", "-"}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kView);
  EXPECT_EQ(r.view.left, 5);
  EXPECT_EQ(r.view.top, 3);
  EXPECT_EQ(r.view.right, 76);
  EXPECT_EQ(r.view.bottom, 22);
  EXPECT_EQ(r.view.path, "-");
  // Equal corners are allowed because both belong to the window. The "--" makes "--licence" an
  // operand rather than an unknown option.
  ASSERT_TRUE(parse({"view", "5", "3", "5", "3", "1", "15", "--", "--licence"}, r, error)) << error;
  EXPECT_EQ(r.view.path, "--licence") << "one cell, a file whose name begins with --";
}

// Options may stand before the kind: the kind is the first word that names one
// and is not an option's value.
TEST(ReadRequest, OptionsBeforeTheKind) {
  ReadRequest r;
  std::string error;
  // Each candidate word is tried against its own kind's options: a menu's --index takes no value,
  // so one word is skipped and "menu" is next.
  ASSERT_TRUE(parse({"--index", "menu", "1", "1", "0", "7", "7", "0", "a", "b"}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kMenu);
  EXPECT_TRUE(r.menu.index);
  // The first "menu" is rejected as the kind: stepping over --timeout 2 and then --default with
  // its value lands past it, on the second one. The later words "line" and "menu" are plain items,
  // and the default is the second of them.
  ASSERT_TRUE(parse({"--timeout", "2", "--default", "menu", "menu", "1", "1", "0", "7", "7", "0", "line", "menu"}, r,
                    error))
      << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kMenu);
  EXPECT_EQ(r.menu.start, 1u);
  EXPECT_EQ(r.timeout_ms, 2000);
  // --hidden takes a value for a form but none for a line. Since "line" is judged by the line's
  // own options, it is not swallowed as a value.
  ASSERT_TRUE(parse({"--hidden", "line", "1", "1", "10", "7", "0"}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kLine);
  EXPECT_TRUE(r.line.hidden);
  // A joined value makes the option one word, so "key" follows directly. Once the kind is found,
  // "menu" is four characters of KEYS.
  ASSERT_TRUE(parse({"--timeout=1", "key", "menu"}, r, error)) << error;
  EXPECT_EQ(r.kind, ReadRequest::Kind::kKey);
  EXPECT_EQ(r.key.keys, U"menu");
}

// Messages are compared whole, so a new kind, a changed limit or other wording in the parser must
// be carried over here.
TEST(ReadRequest, BadUsageIsToldInOneLine) {
  // Many entries sit one step past a limit: a line at 71 of width 11 ends at column 81, three
  // items from row 24 end on row 26, and a form at 60 with "Name:" puts its field at 66, so a
  // width of 16 ends at 81.
  const struct {
    // Where a word stands decides the message. In "--timeout key" the word is the option's value,
    // so the kind is missing. In "--hidden menu" the unknown option counts as one word, so menu is
    // still found and named in the refusal.
    std::vector<std::string_view> args;
    // The first failure met is the one told: splitting the words comes before --timeout is read,
    // and that before the kind's own checks. A control character quoted from a word shows as '?',
    // so "list\nrm -rf" is told as "list?rm -rf".
    const char* message;
  } cases[] = {
      {{}, "a kind of answer is missing: key, line, menu, checklist, form, gauge or view"},
      {{"--index"}, "a kind of answer is missing: key, line, menu, checklist, form, gauge or view"},
      {{"--timeout", "key"}, "a kind of answer is missing: key, line, menu, checklist, form, gauge or view"},
      {{"--hidden", "menu", "1", "1", "0", "7", "7", "0", "a"}, "unknown option for menu: --hidden"},
      {{"ask"}, "unknown kind of answer: ask (key, line, menu, checklist, form, gauge or view)"},
      {{"key", "ab", "cd"}, "key takes at most one word of KEYS, not 2"},
      {{"key", ""}, "KEYS is empty: no key could answer"},
      {{"key", "--index"}, "--index needs KEYS"},
      {{"key", "--timeout"}, "--timeout needs a value"},
      {{"key", "--timeout", "soon"}, "--timeout takes seconds, such as 5 or 0.5, up to 2000000, not soon"},
      {{"key", "--timeout", "-1"}, "--timeout takes seconds, such as 5 or 0.5, up to 2000000, not -1"},
      {{"key", "--timeout", "2000001"}, "--timeout takes seconds, such as 5 or 0.5, up to 2000000, not 2000001"},
      {{"key", "--default", "y"}, "--default needs --timeout"},
      {{"key", "--timeout", "1", "--default", "F13"}, "no key is called F13"},
      {{"key", "yn", "--timeout", "1", "--default", "q"}, "the default key q is not one of KEYS"},
      {{"key", "--hidden"}, "unknown option for key: --hidden"},
      {{"key", "--index=yes", "a"}, "--index takes no value"},
      {{"line", "1", "1", "10", "7"}, "line takes X Y WIDTH BG FG"},
      {{"line", "0", "1", "10", "7", "0"}, "X takes a whole number from 1 to 80, not 0"},
      {{"line", "1", "26", "10", "7", "0"}, "Y takes a whole number from 1 to 25, not 26"},
      {{"line", "1", "1", "0", "7", "0"}, "WIDTH takes a whole number from 1 to 80, not 0"},
      {{"line", "1", "1", "10", "8", "0"}, "BG takes a whole number from 0 to 7, not 8"},
      {{"line", "1", "1", "10", "7", "256"}, "FG takes a whole number from 0 to 255, not 256"},
      {{"line", "1", "1", "10", "7", "x"}, "FG takes a whole number from 0 to 255, not x"},
      {{"line", "71", "1", "11", "7", "0"}, "the field runs past column 80"},
      {{"line", "1", "1", "10", "7", "0", "--max", "0"}, "--max takes a whole number from 1 to 32767, not 0"},
      {{"line", "1", "1", "10", "7", "0", "--default", "a\nb"}, "--default holds a line end: an answer is one line"},
      {{"menu", "1", "1", "0", "7", "7", "0"}, "menu takes X Y BG FG BARBG BARFG and at least one ITEM"},
      {{"menu", "1", "1", "0", "7", "7", "0", ""}, "every ITEM is empty"},
      {{"menu", "1", "24", "0", "7", "7", "0", "a", "b", "c"}, "the menu runs past row 25"},
      {{"menu", "76", "1", "0", "7", "7", "0", "Restore"}, "the menu runs past column 80"},
      {{"menu", "1", "1", "8", "7", "7", "0", "a"}, "BG takes a whole number from 0 to 7, not 8"},
      {{"menu", "1", "1", "0", "7", "15", "0", "a"}, "BARBG takes a whole number from 0 to 7, not 15"},
      {{"menu", "1", "1", "0", "7", "7", "0", "a", "b\nc"}, "ITEM 2 holds a line end: an answer is one line"},
      {{"menu", "1", "1", "0", "7", "7", "0", "a", "b\r"}, "ITEM 2 holds a line end: an answer is one line"},
      {{"menu", "1", "1", "0", "7", "7", "0", "a", "--default", "b"}, "--default b: no ITEM is that"},
      {{"menu", "1", "1", "0", "7", "7", "0", "a", "--index", "--default", "2"},
       "--default takes a whole number from 1 to 1, not 2"},
      {{"menu", "1", "1", "0", "7", "7", "0", "a", "--timeout", "x"},
       "--timeout takes seconds, such as 5 or 0.5, up to 2000000, not x"},
      {{"menu", "1", "1", "0", "7", "7", "0", "a", "--hidden"}, "unknown option for menu: --hidden"},
      {{"form", "1", "1", "10", "1", "15", "7", "0"},
       "form takes X Y WIDTH BG FG FIELDBG FIELDFG and at least one LABEL"},
      {{"form", "1", "1", "10", "1", "15", "8", "0", "Name"}, "FIELDBG takes a whole number from 0 to 7, not 8"},
      {{"form", "1", "1", "0", "1", "15", "7", "0", "Name"}, "WIDTH takes a whole number from 1 to 80, not 0"},
      {{"form", "1", "24", "10", "1", "15", "7", "0", "a", "b", "c"}, "the form runs past row 25"},
      {{"form", "60", "1", "16", "1", "15", "7", "0", "Name:"}, "the form runs past column 80"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "--default", "2", "x"},
       "--default takes a whole number from 1 to 1, not 2"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "--default", "1"}, "--default needs a text after its value"},
      // One of the kind's own options where a value or a text is wanted tells of
      // one left out.
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "b", "--default", "1", "--hidden", "2"},
       "--default 1 needs a text, not the option --hidden"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "b", "--default", "1", "--timeout=5"},
       "--default 1 needs a text, not the option --timeout=5"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "b", "--default", "--hidden", "2"},
       "--default needs a value, not the option --hidden"},
      {{"line", "1", "1", "10", "7", "0", "--default", "--hidden"}, "--default needs a value, not the option --hidden"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a", "--on", "--index"}, "--on needs a value, not the option --index"},
      {{"key", "--timeout", "--default", "y"}, "--timeout needs a value, not the option --default"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "--default", "1", "x\ny"},
       "--default 1 holds a line end: an answer is one line"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "--hidden", "0"},
       "--hidden takes a whole number from 1 to 1, not 0"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "a", "--index"}, "unknown option for form: --index"},
      {{"gauge", "1", "1", "10", "1"}, "gauge takes X Y WIDTH BG FG"},
      {{"gauge", "1", "1", "10", "9", "14"}, "BG takes a whole number from 0 to 7, not 9"},
      {{"gauge", "41", "1", "41", "1", "14"}, "the gauge runs past column 80"},
      {{"gauge", "1", "1", "10", "1", "14", "--default", "5"}, "unknown option for gauge: --default"},
      {{"view", "1", "1", "80", "25", "1", "15"}, "view takes X1 Y1 X2 Y2 BG FG FILE"},
      {{"view", "1", "1", "81", "25", "1", "15", "f"}, "X2 takes a whole number from 1 to 80, not 81"},
      {{"view", "10", "5", "9", "25", "1", "15", "f"}, "X2,Y2 is left of or above X1,Y1"},
      {{"view", "10", "5", "20", "4", "1", "15", "f"}, "X2,Y2 is left of or above X1,Y1"},
      {{"view", "1", "1", "80", "25", "1", "15", ""}, "FILE is empty: a file's name, or - for standard input"},
      {{"list\nrm -rf"}, "unknown kind of answer: list?rm -rf (key, line, menu, checklist, form, gauge or view)"},
      {{"checklist", "1", "1", "0", "7", "7", "0"}, "checklist takes X Y BG FG BARBG BARFG and at least one ITEM"},
      {{"checklist", "1", "1", "9", "7", "7", "0", "a"}, "BG takes a whole number from 0 to 7, not 9"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a\nb"}, "ITEM 1 holds a line end: an answer is one line"},
      {{"checklist", "1", "24", "0", "7", "7", "0", "a", "b", "c"}, "the checklist runs past row 25"},
      {{"checklist", "74", "1", "0", "7", "7", "0", "abcd"}, "the checklist runs past column 80"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a", "--on", "b"}, "--on b: no ITEM is that"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a", "--on"}, "--on needs a value"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a", "--index", "--on", "0"},
       "--on takes a whole number from 1 to 1, not 0"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a", "--default", "z"}, "--default z: no ITEM is that"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "a", "--hidden"}, "unknown option for checklist: --hidden"},
  };
  // The checks in the loop are EXPECT, so one failing case does not hide those after it.
  for (const auto& c : cases) {
    // A fresh `error` for each case matters: the parser does not clear it, so a message left from
    // the case before could stand in for one never written.
    ReadRequest r;
    std::string error;
    // The expected message doubles as the label that tells which case was accepted by mistake.
    EXPECT_FALSE(parse(c.args, r, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace korvel
