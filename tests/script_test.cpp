// Script mode of the real binary: line ends, Ctrl-Z, long lines, the echo, HALT and
// the message for a script that cannot be opened.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program.h"
#include "support/wait_until.h"

namespace korvel::testing {
namespace {

// Each test runs korvel on a script or a command line through the fixture's helpers, then reads
// the display back to check rows, attributes and the cursor. The display outlives a run, so a test
// that depends on its starting state calls set_display before the run and display() or
// trimmed_row() after it. ECH makes the lines that ran visible: each echoed line starts on a new
// row, which is how the tests count lines.
class Script : public ::testing::Test, public ProgramFixture {
 protected:
  DisplayState hidden_cursor() const {
    DisplayState state = DisplayState::fresh();
    // 0x20 is the cursor-off bit of the VGA cursor start register, so a visible cursor after a run
    // means the run switched it on.
    state.cursor_start = 0x20;
    return state;
  }
};

TEST_F(Script, LineEndsOfDosAndPosixFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;  // what the echo left, from row 1
    int cursor_row;
  };
  // A last line without a line end still runs and moves the cursor on: "CR" leaves B on row 2 and
  // the cursor on row 3. The first Ctrl-Z literal is split because "\x1aB" would read B as another
  // hex digit.
  const Case cases[] = {
      {"CR LF", "ECH\r\nA\r\nB\r\n", {"A", "B"}, 3},
      {"LF", "ECH\nA\nB\n", {"A", "B"}, 3},
      {"CR", "ECH\rA\rB", {"A", "B"}, 3},
      {"mixed", "ECH\nA\r\nB\rC", {"A", "B", "C"}, 4},
      {"empty lines run", "ECH\n\n\nA", {"", "", "A"}, 4},
      {"Ctrl-Z ends the file", std::string("ECH\nA\x1a") + "B\nC\n", {"A"}, 2},
      {"Ctrl-Z after a line end", "ECH\r\nA\r\n\x1a\r\nB", {"A"}, 2},
      {"LF CR is two line ends", "ECH\nA\n\rB", {"A", "", "B"}, 4},
  };
  for (const Case& c : cases) {
    set_display(DisplayState::fresh());
    const ProgramResult r = script(c.bytes);
    EXPECT_EQ(r.exit_status, 0) << c.name << r.err;
    EXPECT_EQ(r.out, "") << c.name << ": the echo goes onto the display only";
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(trimmed_row(static_cast<int>(i) + 1), c.rows[i]) << c.name;
    // The row below the expected ones must be blank, which catches text run from beyond Ctrl-Z.
    EXPECT_EQ(trimmed_row(static_cast<int>(c.rows.size()) + 1), "") << c.name;
    EXPECT_EQ(display().cursor_row, c.cursor_row) << c.name;
  }
}

TEST_F(Script, EchoFromTheLineAfterEchUpToTheOneThatEndsIt) {
  // ECH toggles: the first is read with the echo still off, the second with it still on, so only
  // the second shows.
  script("A\nECH\nB\nECH\nC\n");
  EXPECT_EQ(trimmed_row(1), "B");
  EXPECT_EQ(trimmed_row(2), "ECH");
  EXPECT_EQ(trimmed_row(3), "");
}

TEST_F(Script, ALongLineRunsAsItsFirst255Characters) {
  const std::string long_line(300, 'x');
  script("ECH\n" + long_line + "\nnext\n" + std::string(1 << 20, 'y') + "\nlast");
  // 255 characters fill rows 1 to 3 (80 + 80 + 80) and 15 of row 4.
  EXPECT_EQ(trimmed_row(4), std::string(15, 'x'));
  EXPECT_EQ(trimmed_row(5), "next");
  // The cut line of y starts on row 6, fills rows 6 to 8 and leaves 15 characters on row 9; the
  // rest of it must not run as further lines.
  EXPECT_EQ(trimmed_row(9), std::string(15, 'y'));
  EXPECT_EQ(trimmed_row(10), "last");
}

TEST_F(Script, HaltEndsTheRunWithoutTheExitSteps) {
  set_display(hidden_cursor());
  const ProgramResult r = script("ECH\nA\nHALT\nB\nC\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(trimmed_row(1), "A");
  EXPECT_EQ(trimmed_row(2), "HALT");
  EXPECT_EQ(trimmed_row(3), "");
  EXPECT_FALSE(display().cursor_visible()) << "HALT does not show the cursor";

  // The cursor is hidden again so that this run, which ends at the end of its script, differs from
  // the first only in having no HALT.
  set_display(hidden_cursor());
  script("ECH\nA\n");
  EXPECT_TRUE(display().cursor_visible()) << "the exit steps show it";
}

TEST_F(Script, MissingScriptMessage) {
  DisplayState state = hidden_cursor();
  // Cells are pairs of character and attribute: this puts a yellow Z on blue at the top left, so
  // clearing to black turns 0x1E into 0x0E.
  state.video_cells[0] = 'Z';
  state.video_cells[1] = 0x1E;
  set_display(state);
  const ProgramResult r = korvel({"i", "no-such-file.krv"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(trimmed_row(1), "Korvel -  Batch file no-such-file.krv was not found");
  const DisplayState after = display();
  EXPECT_EQ(after.video_cells[1], 0x07);
  // Cleared to a black background; the foreground stays what the cursor's cell had.
  EXPECT_EQ(after.video_cells[2 * 80 * 24 + 1], 0x0E) << "the whole screen was cleared to black";
  EXPECT_FALSE(after.cursor_visible()) << "the exit steps are not taken";

  // A directory cannot be run either.
  korvel({"I", "."});
  EXPECT_EQ(trimmed_row(1), "Korvel -  Batch file . was not found");
}

TEST_F(Script, TheNameGoesToTheSystemWhole) {
  // The path is 113 characters long and has blanks, so cutting it short or splitting it would miss
  // the file.
  const std::string dir = std::string(90, 'd');
  ASSERT_EQ(system(("mkdir -p '" + directory() + "/" + dir + "'").c_str()), 0);
  write_file(dir + "/script with blanks.krv", "ECH\nfound\n");
  korvel({"I", dir + "/script with blanks.krv"});
  EXPECT_EQ(trimmed_row(1), "found");
}

TEST_F(Script, TheEmptyNameReadsStandardInput) {
  const ProgramResult r = korvel({"I"}, "ECH\r\nfrom input\r\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(trimmed_row(1), "from input");
}

TEST_F(Script, LinesOfAnyBytesNeverCrash) {
  std::string noise;
  // The factor is odd, so 256 consecutive steps yield each byte value once, in the same order on
  // every run.
  for (int i = 0; i < 20000; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
  const ProgramResult r = script("ECH\n" + noise);
  EXPECT_EQ(r.exit_status, 0) << r.err;
}

TEST_F(Script, Utf8LinesBecomeCp437AndOthersAreTakenByteForByte) {
  script("ECH\n\xC3\x84\xE2\x95\x94\xE2\x98\xBA\xE2\x82\xAC\xC3\xB8\n\xC9\xCD\n");
  const std::string row1 = row_text(1);
  EXPECT_EQ(static_cast<unsigned char>(row1[0]), 0x8E);  // Ä
  EXPECT_EQ(static_cast<unsigned char>(row1[1]), 0xC9);  // ╔
  EXPECT_EQ(static_cast<unsigned char>(row1[2]), 0x01);  // ☺
  EXPECT_EQ(row1[3], '?');                               // € has no CP437 form
  // Nor has ø, and it is no look-alike o either (the session's stand-in): the
  // text of CEX and DOS goes back to the system as read, where an o would name
  // another file.
  EXPECT_EQ(row1[4], '?');
  const std::string row2 = row_text(2);
  EXPECT_EQ(static_cast<unsigned char>(row2[0]), 0xC9);
  EXPECT_EQ(static_cast<unsigned char>(row2[1]), 0xCD);
}

TEST_F(Script, AScriptWaitingForItsNextLineLetsGoOfTheDisplayAndEndsOnASignal) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const pid_t waiting = start_korvel({"I"}, input[0]);
  close(input[0]);
  ASSERT_EQ(write(input[1], "ECH\nfirst\n", 10), 10);
  // Another call on the same display runs while the script waits for its next line,
  // once the first line's echo has been written back.
  ASSERT_TRUE(wait_until([&] { return trimmed_row(1) == "first"; }, kWaitBound));
  const ProgramResult other = korvel({"I"}, "");
  EXPECT_EQ(other.exit_status, 0);
  EXPECT_EQ(trimmed_row(1), "first") << "the first line ran and its echo was written back";
  kill(waiting, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(waiting, &status, 0), waiting);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  close(input[1]);
}

}  // namespace
}  // namespace korvel::testing
