// The dispatcher: keywords taken from a command line, the keyword table's order,
// and the ECHO and HALT commands.
#include "front/dispatcher.h"

#include <gtest/gtest.h>

#include "commands/keyword_table.h"
#include "console/pc_console.h"

namespace korvel {
namespace {

TEST(Dispatcher, KeywordExtraction) {
  struct Case {
    const char* text;
    const char* keyword;
  };
  // A "(" past the first character marks the keyword's end, and blanks are trimmed before the cut
  // to four, so " wrcl(" keeps all its letters. Without one, the cut comes first: "  ECH" gives "
  // EC" and then EC, a different command. "(1,2)" has nothing before its "(" and falls back to its
  // first four characters too.
  const Case cases[] = {
      {"bx(1,2,3,4,0,7,1)", "BX"},
      {"RC1", "RC1"},
      {" wrcl(1,2,3,4) text", "WRCL"},
      {"HALT", "HALT"},
      {"WRC (41,19,01,11) Text", "WRC"},
      {"cl(1) then bx(2)", "CL"},
      {"ECH now", "ECH"},
      {"SC1 now", "SC1"},
      {"SO now", "SO N"},
      {"  ECH", "EC"},
      {" COFF", "COF"},
      {"WRCLX(1,2,3,4) text", "WRCL"},
      {"ECHO", "ECHO"},
      {"(1,2)", "(1,2"},
      {"\tBX(1,2)", "\tBX"},
      {"I file.txt", "I FI"},
      {"", ""},
      {"     ", ""},
      {"XY 5,5", "XY 5"},
      {"XY  5,5", "XY"},
      {"SB 3)", "SB 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(command_keyword(c.text), c.keyword) << '"' << c.text << '"';
}

TEST(Dispatcher, TheTableHoldsTheKeywordsInTheirOrder) {
  const char* expected[] = {"BX",  "CEX", "CL",  "CON", "COFF", "DC",  "DOS",  "EC",  "ECH",  "RC1", "RC2",
                            "RC3", "SB",  "SC1", "SC2", "SC3",  "SDA", "SF",   "SO",  "STI",  "WAI", "WC",
                            "WFK", "WS",  "WR",  "WRC", "WRCL", "WNS", "HALT", "XY",  "DONE"};
  const auto table = keyword_table();
  // The lengths must agree before the loop, which indexes `expected` by the table's size; a longer
  // table would read past the array.
  ASSERT_EQ(table.size(), std::size(expected));
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].keyword, expected[i]);
}

TEST(Dispatcher, EchoAndHalt) {
  Display display;
  PcConsole console(display, nullptr, nullptr);
  RunState run(console);
  // One RunState serves all the calls and nothing resets it between them, so each expectation
  // builds on the one before: ECH flips the switch, on here and off at the next call.
  dispatch_command(run, "ech");
  EXPECT_TRUE(run.echo_on);
  dispatch_command(run, "ECH(anything)");
  EXPECT_FALSE(run.echo_on);
  // ECHO fits the four characters whole and matches no entry, so nothing runs and the echo stays
  // off.
  dispatch_command(run, "ECHO");
  EXPECT_FALSE(run.echo_on);
  dispatch_command(run, "halt");
  EXPECT_TRUE(run.ended);
}

}  // namespace
}  // namespace korvel
