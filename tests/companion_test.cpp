// korvel-screen: reset, load, dump and info on the display that korvel draws on.
#include <gtest/gtest.h>

#include <algorithm>

#include "display_file/display_file.h"
#include "support/program.h"
#include "support/tmux.h"

namespace korvel::testing {
namespace {

// Runs korvel-screen against a display file prepared by each test, then checks its output, its
// exit status and the display left behind. A refused load must leave the display equal to the one
// set before it. One test also starts korvel and korvel-read with standard descriptors closed, and
// reads the two copies in the display file directly. Status 1 stands for a failed operation and 2
// for bad usage.
class Companion : public ::testing::Test, public ProgramFixture {};

TEST_F(Companion, LoadDumpAndReset) {
  std::string image;
  // 2000 cells of two bytes make the 4000 that a load takes. The codes run through all 256 values
  // and start again, each with attribute 0x1F.
  for (int i = 0; i < 2000; ++i) {
    image.push_back(static_cast<char>(i % 256));
    image.push_back(static_cast<char>(0x1F));
  }
  write_file("$KRVEL.$B1", image + "trailing bytes are ignored");
  DisplayState state = DisplayState::fresh();
  // A cursor column set by the test lets the check after the load tell a kept cursor from one that
  // was reset.
  state.cursor_column = 33;
  set_display(state);
  ProgramResult r = korvel_screen({"load", "$KRVEL.$B1"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(display().cursor_column, 33) << "the cursor is unchanged";

  r = korvel_screen({"dump", "--format", "raw"});
  // The raw format gives back the 4000 bytes exactly, without the extra text that followed them in
  // the file.
  EXPECT_EQ(r.out, image);

  r = korvel_screen({"dump"});
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 25);
  // Row 1 holds codes 0 to 79: 0 blank, 1 a smiley, then the PC glyphs, ASCII from 32.
  const std::string first_line = r.out.substr(0, r.out.find('\n'));
  EXPECT_EQ(first_line.rfind(" \u263A\u263B\u2665", 0), 0u) << first_line;
  EXPECT_NE(first_line.find(" !\"#$%&"), std::string::npos);
  EXPECT_NE(r.out.find("\u2554\u2569\u2566"), std::string::npos);  // 201 202 203

  r = korvel_screen({"reset"});
  EXPECT_EQ(r.exit_status, 0);
  // Comparing the whole state shows that reset also undoes the cursor column set above, not just
  // the loaded cells.
  EXPECT_EQ(display(), DisplayState::fresh());
}

TEST_F(Companion, ShortFileIsRefused) {
  // One byte short of the 4000 a full screen needs.
  write_file("short", std::string(3999, 'x'));
  set_display(DisplayState::fresh());
  const ProgramResult r = korvel_screen({"load", "short"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("short"), std::string::npos);
  EXPECT_EQ(display(), DisplayState::fresh());
}

TEST_F(Companion, ADirectoryIsRefused) {
  set_display(DisplayState::fresh());
  const ProgramResult r = korvel_screen({"load", "."});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find(". is a directory"), std::string::npos) << r.err;
  EXPECT_EQ(display(), DisplayState::fresh());
}

// A program started with standard input, output or error closed opens none of
// its files there: the display file never receives what was meant for them. An
// answer for a closed output is an error, a closed input has ended.
TEST_F(Companion, ClosedStandardDescriptorsLeaveTheDisplayAlone) {
  DisplayState state = DisplayState::fresh();
  state.video_cells[0] = 'K';
  // Two writes: both copies of the file hold the display.
  set_display(state);
  set_display(state);
  const std::string file_before = read_file("display");
  ASSERT_EQ(file_before.size(), kDisplayFileBytes);
  struct Case {
    std::string program, redirection;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {std::string(KORVEL_READ_BINARY) + " key", ">&-", 1, "standard output is closed"},
      {std::string(KORVEL_READ_BINARY) + " key", "<&-", 1, "the input ended"},
      {std::string(KORVEL_READ_BINARY) + " line 1 2 10 1 15", "<&-", 1, "the input ended"},
      {std::string(KORVEL_SCREEN_BINARY) + " dump --format html", ">&-", 1, "standard output is closed"},
      {std::string(KORVEL_SCREEN_BINARY) + " info", ">&-", 1, "standard output is closed"},
      {std::string(KORVEL_SCREEN_BINARY) + " load nowhere", "2>&-", 1, ""},
      {std::string(KORVEL_BINARY) + " --help", ">&-", 1, "standard output is closed"},
      {std::string(KORVEL_BINARY) + " 'WRC(1,3,1,15)'x", "2>&- >&- <&-", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.redirection);
    // Standard error goes to standard output for the message, unless it is the
    // one closed.
    const std::string errors = c.redirection.find("2>") == std::string::npos ? "2>&1 " : "";
    // The order of the redirections matters: 2>&1 comes first, so standard error already points at
    // the captured output when >&- closes descriptor 1. printf supplies one character of input
    // through the pipe, and the pipeline's status is that of the program, which exec puts in place
    // of the subshell.
    const ProgramResult r = run("/bin/sh", {"-c", "export COMSPEC=/bin/sh; printf a | exec " + c.program + " " + errors + c.redirection});
    EXPECT_EQ(r.exit_status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    const std::string file_after = read_file("display");
    ASSERT_EQ(file_after.size(), kDisplayFileBytes);
    // Each copy is decoded on its own, since reading the display the usual way need not reveal
    // that one of the two was damaged.
    for (std::size_t copy = 0; copy < 2; ++copy) {
      DisplayState read;
      unsigned long long sequence = 0;
      EXPECT_TRUE(decode_display_copy(reinterpret_cast<const unsigned char*>(file_after.data()) +
                                          copy * kDisplayCopyBytes,
                                      read, sequence))
          << "copy " << copy;
      EXPECT_EQ(read.video_cells[0], 'K') << "copy " << copy;
    }
  }
  // The command writes at column 1, row 3, which is byte (2 * 80 + 0) * 2 = 320 of the cells.
  EXPECT_EQ(display().video_cells[2 * 80 * 2], 'x') << "korvel drew with every descriptor closed";
}

TEST_F(Companion, Info) {
  DisplayState state = DisplayState::fresh();
  state.cursor_column = 7;
  state.cursor_row = 25;
  // The start value 0x20 is printed in decimal, as 32, and with this shape the cursor is reported
  // as not visible. The video mode is not set here, so the 3 expected below comes from the fresh
  // state.
  state.cursor_start = 0x20;
  state.cursor_end = 0;
  state.break_check = false;
  state.pending_key_count = 3;
  state.terminal_silent = true;
  set_display(state);
  const ProgramResult r = korvel_screen({"info"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out,
            "cursor 7 25\ncursor-visible no\ncursor-shape 32 0\nvideo-mode 3\nbreak-check off\npending-keys 3\n"
            "terminal-silent yes\n");
}

TEST_F(Companion, Usage) {
  EXPECT_EQ(korvel_screen({"--help"}).exit_status, 0);
  EXPECT_NE(korvel_screen({"--help"}).out.find("usage"), std::string::npos);
  EXPECT_EQ(korvel_screen({"--version"}).exit_status, 0);
  // The first entry is an empty argument list: calling the program with no command is a usage
  // error too.
  const std::vector<std::string> bad[] = {{}, {"frobnicate"}, {"load"}, {"dump", "--format", "pdf"},
                                          {"dump", "extra"}, {"reset", "now"}};
  for (const auto& args : bad) {
    const ProgramResult r = korvel_screen(args);
    EXPECT_EQ(r.exit_status, 2);
    // Exactly one line goes to standard error, and nothing to standard output, where a caller
    // might take it for a dump.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace korvel::testing
