// The front end and the machine around it, as a user meets them: the real korvel
// binary on a display file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/program.h"

namespace korvel::testing {
namespace {

// Seeds a display file, environment variables or scripts, runs the real program through the
// fixture, and compares its exit status, its output streams and the display it left with what a
// user should see. The display file is the state that calls share, so a test that makes several
// calls in a row sees the marks of the earlier ones unless it seeds the file again. Settings made
// with set_env have to come before the call they are meant for. The last test starts its calls
// from forked children, so that they compete for one display.
class FrontEnd : public ::testing::Test, public ProgramFixture {};

TEST_F(FrontEnd, NoArgumentsShowsTheCursorAndExitsZero) {
  DisplayState state = DisplayState::fresh();
  // A start value of 0x20 reads as a hidden cursor, so the visible cursor and the 6 to 7 shape
  // expected below can only come from the call.
  state.cursor_start = 0x20;
  set_display(state);
  const ProgramResult r = korvel({});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(display().cursor_visible());
  EXPECT_EQ(display().cursor_start, 0x06);
  EXPECT_EQ(display().cursor_end, 0x07);
}

TEST_F(FrontEnd, HelpAndVersionPrintWithoutTouchingTheDisplay) {
  DisplayState state = DisplayState::fresh();
  state.video_cells[0] = 'Q';
  state.cursor_start = 0x20;
  set_display(state);
  // The raw bytes are kept, not the decoded state, so a write that changed anything in the file
  // would show.
  const std::string before = read_file("display");
  // Another call holds the display: neither option waits for it.
  const int held = open(display_path().c_str(), O_RDWR | O_CLOEXEC);
  // The lock belongs to this open file description, and O_CLOEXEC keeps the descriptor out of the
  // programs started below, so they meet it as another process's lock.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const ProgramResult help = korvel({"--help"});
  const ProgramResult version = korvel({"--version"});
  // Closing drops the lock. It has to happen before the loop below, whose calls do use the display
  // and would wait for it.
  close(held);

  EXPECT_EQ(help.exit_status, 0);
  // With a start position of 0, rfind can match only at the very beginning, so 0 means that the
  // output starts with the usage text.
  EXPECT_EQ(help.out.rfind("usage: korvel ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("korvel(1)"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "korvel " KORVEL_VERSION "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(read_file("display"), before);

  // Anything else is a command line, which matches no keyword: nothing is printed.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help", "me"}, {"--HELP"}, {"-h"}, {"--version", "--help"}, {}}) {
    const ProgramResult r = korvel(args);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out + r.err, "") << args.size();
    EXPECT_EQ(trimmed_row(1), "Q");
    EXPECT_TRUE(display().cursor_visible()) << "the exit steps ran";
  }
}

TEST_F(FrontEnd, EmptyComspecGivesItsMessageAndNothingElse) {
  set_env("COMSPEC", "");
  DisplayState state = DisplayState::fresh();
  state.cursor_start = 0x20;
  // A cell takes two bytes and a row 80 cells, so byte 2 * 80 * 10 = 1600 is the character in
  // column 1 of row 11.
  state.video_cells[2 * 80 * 10] = 'Q';
  set_display(state);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"*"}, {"I", "x"}, {"ECH"}}) {
    const ProgramResult r = korvel(args);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(trimmed_row(1), "Unable to locate COMMAND.COM - Please Set COMSPEC Value");
    EXPECT_EQ(trimmed_row(11), "") << "the screen was cleared";
    EXPECT_FALSE(display().cursor_visible()) << "the exit steps are not taken";
  }
}

TEST_F(FrontEnd, UnsetComspecStandsForTheSystemShell) {
  // std::nullopt removes the variable, while an empty string leaves it set. The two differ: unset
  // gives a normal run with its exit steps, empty gives the message and stops.
  set_env("COMSPEC", std::nullopt);
  DisplayState state = DisplayState::fresh();
  state.cursor_start = 0x20;
  set_display(state);
  korvel({});
  EXPECT_EQ(trimmed_row(1), "");
  EXPECT_TRUE(display().cursor_visible());
}

TEST_F(FrontEnd, ArgumentsOfAnyBytesNeverCrash) {
  // Among the cases are UTF-8 lead bytes with nothing valid after them, control bytes, a help
  // topic of 65536 letters and a script name longer than Linux allows for a file. A script that
  // cannot be opened still has to end with exit status 0.
  const std::vector<std::string> cases[] = {
      {std::string(100000, 'W')},  // the longest word the system passes is 128 KiB
      {"\xff\xfe(1,2)", "\xc3"},
      {"\x01\x02\x03\x1b[2J", "\x7f"},
      {"WRC(1,1,0,7)", std::string(300, '\xe2')},
      {"?", std::string(1 << 16, 'a')},
      {"I", std::string(5000, 'n')},
  };
  for (const auto& args : cases) {
    const ProgramResult r = korvel(args);
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
}

TEST_F(FrontEnd, ALongUtf8ArgumentKeepsItsCharacters) {
  // Words far longer than a command can hold, whose UTF-8 characters do not fall on
  // the point where the word is cut: the characters still arrive as CP437.
  const auto repeated = [](const std::string& piece, int times) {
    // The string constructor can repeat only a single byte, so sequences of two or three bytes are
    // appended whole.
    std::string s;
    for (int i = 0; i < times; ++i) s.append(piece);
    return s;
  };
  struct Case {
    std::string word;
    std::string expected_start;
  };
  // The leading letters shift the characters. After "a" each two-byte character starts at an odd
  // offset, so a cut at an even offset splits one; after "ab" the three-byte ones start at 2, 5, 8
  // and so on, and a cut at 6 or 7 splits one.
  const Case cases[] = {
      {std::string("a").append(repeated("\xc3\xa9", 600)), " a\x82\x82\x82"},     // e acute
      {std::string("ab").append(repeated("\xe2\x94\x80", 400)), " ab\xc4\xc4"},  // box drawing
      {std::string(2000, '\x80'), " \x80\x80\x80"},  // not UTF-8: byte for byte
  };
  for (const Case& c : cases) {
    const ProgramResult r = korvel({"WRC(1,1,0,7)", c.word});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    // Only the start of the row is compared. Its first blank is the space that joins the two
    // arguments.
    EXPECT_EQ(row_text(1).substr(0, c.expected_start.size()), c.expected_start);
  }
}

TEST_F(FrontEnd, ADisplayThatCannotBeWrittenBackIsAFailure) {
  // Nobody, not even root, can create a directory under /proc, so the write fails whichever user
  // runs the test.
  set_env("KORVEL_SCREEN", "/proc/korvel-no-such-dir/display");
  const ProgramResult r = korvel({"ECH"});
  EXPECT_NE(r.exit_status, 0);
  EXPECT_NE(r.err.find("/proc/korvel-no-such-dir/display"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(FrontEnd, AFileThatIsNotADisplayIsRefusedAndLeftAlone) {
  std::string notes;
  // The numbers 1 to 2000 with their line ends make 8893 bytes, more than the 8192 of a display
  // file, so the refusal cannot rest on the file being too short.
  for (int i = 1; i <= 2000; ++i) notes += std::to_string(i) + "\n";
  write_file("notes.txt", notes);
  set_env("KORVEL_SCREEN", directory() + "/notes.txt");
  for (const std::vector<std::string>& call : {std::vector<std::string>{"WRC(1,1,0,7)x"}, std::vector<std::string>{}}) {
    const ProgramResult r = korvel(call);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "korvel: " + directory() + "/notes.txt is not a display file; it is left as it is\n");
    EXPECT_EQ(read_file("notes.txt"), notes);
  }
  for (const char* command : {"reset", "info"}) {
    const ProgramResult r = korvel_screen({command});
    EXPECT_EQ(r.exit_status, 1) << command;
    EXPECT_NE(r.err.find("is not a display file"), std::string::npos) << r.err;
    EXPECT_EQ(read_file("notes.txt"), notes) << command;
  }
}

// A display file is never opened through a symbolic link: one named through a
// link is refused with words that say so, by korvel and by korvel-screen, and the
// file it points to is left as it was.
TEST_F(FrontEnd, ADisplayFileNamedThroughALinkIsRefused) {
  korvel({"WRC(1,1,0,7)the display"});
  const std::string before = read_file("display");
  ASSERT_EQ(symlink(display_path().c_str(), (directory() + "/link").c_str()), 0);
  set_env("KORVEL_SCREEN", directory() + "/link");
  const std::string refused = directory() + "/link is a symbolic link; a display file is not opened through one\n";
  const ProgramResult r = korvel({"WRC(1,2,0,7)through the link"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "korvel: " + refused);
  for (const char* command : {"dump", "info"}) {
    const ProgramResult screen = korvel_screen({command});
    EXPECT_EQ(screen.exit_status, 1) << command;
    EXPECT_EQ(screen.err, "korvel-screen: " + refused) << command;
    EXPECT_EQ(screen.out, "") << command;
  }
  EXPECT_EQ(read_file("display"), before);
}

TEST_F(FrontEnd, AnEmptyMissingOrDamagedDisplayFileGivesAFreshDisplay) {
  korvel({"WRC(1,1,0,7)old"});
  std::string damaged = read_file("display");
  ASSERT_EQ(damaged.size(), 8320u);
  damaged[200] ^= 1;
  damaged[4160 + 200] ^= 1;
  const std::optional<std::string> cases[] = {std::string(), std::nullopt, damaged};
  for (const std::optional<std::string>& content : cases) {
    unlink(display_path().c_str());
    if (content) write_file("display", *content);
    const ProgramResult r = korvel({"WRC(3,2,0,7)new"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(trimmed_row(1), "");
    EXPECT_EQ(trimmed_row(2), "  new");
  }
}

// A display file that an earlier version wrote, in the first layout (without the
// terminal's answers): read as it was, and written back in the present layout.
TEST_F(FrontEnd, ADisplayFileOfTheFirstLayoutIsReadAndKept) {
  std::ifstream in(std::string(KORVEL_TEST_DATA) + "/first-layout.display", std::ios::binary);
  const std::string first((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(first.size(), 8192u);
  write_file("display", first);
  EXPECT_EQ(korvel_screen({"info"}).out,
            "cursor 7 4\ncursor-visible no\ncursor-shape 32 0\nvideo-mode 3\nbreak-check off\npending-keys 0\n"
            "terminal-silent no\n");
  EXPECT_EQ(read_file("display"), first) << "only read";
  const ProgramResult r = korvel({"WRC(1,2,0,7)and kept"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(trimmed_row(1), "written in the first layout");
  EXPECT_EQ(trimmed_row(2), "and kept");
  EXPECT_EQ(read_file("display").size(), 8320u) << "written in the present layout";
  EXPECT_FALSE(display().break_check);
}

// A display file that an earlier version wrote, each copy with the earlier
// checksum (FNV-1a): read as it was, and written back copy by copy, the older
// written over in the present form, the newer kept; when the new copy is
// damaged, the kept one is the display again.
TEST_F(FrontEnd, ADisplayFileOfTheEarlierChecksumIsReadAndKept) {
  std::ifstream in(std::string(KORVEL_TEST_DATA) + "/earlier-checksum.display", std::ios::binary);
  const std::string earlier((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(earlier.size(), 8320u);
  write_file("display", earlier);
  EXPECT_EQ(korvel_screen({"info"}).out,
            "cursor 9 5\ncursor-visible yes\ncursor-shape 6 7\nvideo-mode 3\nbreak-check on\npending-keys 0\n"
            "terminal-silent no\n");
  EXPECT_EQ(read_file("display"), earlier) << "only read";
  const ProgramResult r = korvel({"WRC(1,2,0,7)and kept"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(trimmed_row(1), "written with the earlier checksum");
  EXPECT_EQ(trimmed_row(2), "and kept");
  std::string mixed = read_file("display");
  ASSERT_EQ(mixed.size(), 8320u);
  EXPECT_EQ(mixed.substr(4160), earlier.substr(4160)) << "the newer copy kept";
  EXPECT_NE(mixed.substr(0, 8), earlier.substr(0, 8)) << "the older copy in the present form";
  mixed[200] ^= 1;
  write_file("display", mixed);
  EXPECT_EQ(trimmed_row(1), "written with the earlier checksum");
  EXPECT_EQ(trimmed_row(2), "");
  EXPECT_EQ(display().cursor_column, 9);
}

TEST_F(FrontEnd, DefaultDisplayLivesInAPrivateDirectory) {
  set_env("KORVEL_SCREEN", std::nullopt);
  const std::string runtime = directory() + "/runtime";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  set_env("XDG_RUNTIME_DIR", runtime);
  const ProgramResult r = korvel({});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  struct stat info {};
  ASSERT_EQ(stat((runtime + "/korvel").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Without a controlling terminal there is one fixed name.
  EXPECT_EQ(stat((runtime + "/korvel/detached").c_str(), &info), 0);
}

TEST_F(FrontEnd, AForeignDisplayDirectoryIsRefused) {
  set_env("KORVEL_SCREEN", std::nullopt);
  const std::string runtime = directory() + "/runtime";
  const std::string elsewhere = directory() + "/elsewhere";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  // The link leads to a directory of the same user with mode 0700, so the link itself is the one
  // thing left to object to.
  ASSERT_EQ(symlink(elsewhere.c_str(), (runtime + "/korvel").c_str()), 0);
  set_env("XDG_RUNTIME_DIR", runtime);
  ProgramResult r = korvel({});
  EXPECT_NE(r.exit_status, 0);
  EXPECT_NE(r.err.find("symbolic link"), std::string::npos) << r.err;
  // rmdir fails on a directory that has entries, so its success shows that the target stayed
  // empty.
  EXPECT_EQ(rmdir(elsewhere.c_str()), 0) << "nothing was written through the link";

  // Only root can give a directory away. Root could also write into it regardless of its owner, so
  // the refusal has to come from a check of the owner and not from a failed open.
  if (geteuid() == 0) {
    ASSERT_EQ(unlink((runtime + "/korvel").c_str()), 0);
    ASSERT_EQ(mkdir((runtime + "/korvel").c_str(), 0700), 0);
    ASSERT_EQ(chown((runtime + "/korvel").c_str(), 65534, 65534), 0);
    r = korvel({});
    EXPECT_NE(r.exit_status, 0);
    EXPECT_NE(r.err.find("another user"), std::string::npos) << r.err;
    struct stat info {};
    EXPECT_NE(stat((runtime + "/korvel/detached").c_str(), &info), 0);
  }
}

TEST_F(FrontEnd, CallsOnOneDisplayTakeTurns) {
  // Twenty concurrent scripts each echo one line; every line must survive.
  write_file("one.krv", "ECH\nline\n");
  std::vector<pid_t> children;
  for (int i = 0; i < 20; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      ProgramResult r = korvel({"I", "one.krv"});
      // _exit ends the child here; returning would let the copy go on with the test and run the
      // fixture's clean-up on the shared directory.
      _exit(r.exit_status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The lines are identical, so the order of the calls does not matter. Twenty lines from row 1
  // leave the cursor on row 21 without scrolling; a lost update would leave fewer lines and a
  // higher cursor.
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(trimmed_row(row), "line") << row;
  EXPECT_EQ(display().cursor_row, 21);
}

}  // namespace
}  // namespace korvel::testing
