// CEX and DOS in the real binary, running a real small program that records how it
// was started, the shell, and a child that calls korvel itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "support/program.h"

namespace korvel::testing {
namespace {

class ProgramCommands : public ::testing::Test, public ProgramFixture {
 protected:
  void SetUp() override { set_env("KORVEL_RECORD", directory() + "/record"); }

  // The recorder program under `name` (a path below the test directory).
  void install(const std::string& name) const {
    const std::filesystem::path target = directory() + "/" + name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(KORVEL_RECORDER_BINARY, target, std::filesystem::copy_options::overwrite_existing);
  }
  // What the recorder wrote: one "run" block per start.
  std::string record() const { return read_file("record"); }
  std::string arguments() const {
    std::string lines;
    const std::string text = record();
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      if (line.rfind("arg ", 0) == 0 || line == "run") lines += line + "\n";
      start = end + 1;
    }
    return lines;
  }
};

TEST_F(ProgramCommands, CexRunsTheExeWithItsTailSplitAtBlanks) {
  install("MYPROG.EXE");
  install("sub/dir/Tool.Exe");
  install("bin/lister");
  std::filesystem::create_directories(directory() + "/folder");
  write_file("readme", "not a program\n");
  struct Case {
    const char* command;
    const char* arguments;  // the recorder's view, empty when it did not run
  };
  const Case cases[] = {
      {"CEX(MYPROG)", "run\n"},
      {"CEX(myprog) /S", "run\narg [/S]\n"},
      {"CEX(MyProg)  a  b ", "run\narg [a]\narg [b]\n"},
      {"cex(SUB\\DIR\\TOOL) x", "run\narg [x]\n"},
      {"CEX(sub/Dir/tool)", "run\n"},
      // Never through a shell: the tail's words reach the program as they are.
      {"CEX(MYPROG) $(touch pwned); `id` 'q' \"r\" > out", "run\narg [$(touch]\narg [pwned);]\narg [`id`]\narg "
                                                         "['q']\narg [\"r\"]\narg [>]\narg [out]\n"},
      // A program here carries no ".EXE": the name without it is run.
      {"CEX(bin/lister) -l", "run\narg [-l]\n"},
      {"CEX(BIN\\LISTER)", "run\n"},
      {"CEX(MYPROG.EXE)", ""},
      {"CEX(bin/lister.EXE)", ""},
      {"CEX(folder)", ""},
      {"CEX(readme)", ""},
      {"CEX(C:\\MYPROG)", ""},
      {"CEX()", ""},
      {"CEX(NOSUCH) x", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(directory() + "/record");
    const ProgramResult r = korvel({c.command});
    EXPECT_EQ(r.exit_status, 0) << c.command;
    EXPECT_EQ(r.out + r.err, "") << c.command;
    EXPECT_EQ(arguments(), c.arguments) << c.command;
    EXPECT_EQ(trimmed_row(1), "") << c.command;
  }
  EXPECT_FALSE(std::filesystem::exists(directory() + "/pwned"));
  EXPECT_FALSE(std::filesystem::exists(directory() + "/out"));
}

TEST_F(ProgramCommands, TheChildInheritsTheDirectoryAndNoFiles) {
  install("PROG.EXE");
  set_display(DisplayState::fresh());
  // A saved screen's file is open during SC1 only; the display file and the
  // terminal are open all the time: the child gets none of them.
  script("SC1\nCEX(PROG)\n");
  const std::string text = record();
  EXPECT_NE(text.find("cwd " + std::filesystem::canonical(directory()).string() + "\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(std::filesystem::canonical(directory()).string() + "/"), std::string::npos) << text;
  EXPECT_EQ(text.find("/dev/tty"), std::string::npos) << text;
  EXPECT_NE(text.find("sigint default\nsigquit default\nsigterm default\nsigint-blocked no\n"), std::string::npos)
      << text;
}

TEST_F(ProgramCommands, TheTailIsCutTo80Characters) {
  install("PROG.EXE");
  const std::string word(100, 'w');
  korvel({"CEX(PROG) " + word});
  EXPECT_EQ(arguments(), "run\narg [" + std::string(79, 'w') + "]\n");
}

TEST_F(ProgramCommands, TheScriptGoesOnAfterAChildThatFailsOrIsMissing) {
  install("PROG.EXE");
  set_env("KORVEL_RECORD_EXIT", "3");
  const ProgramResult r = script("CEX(PROG) one\nCEX(MISSING)\nDOS(exit 7)\nCEX(PROG) two\nECH\nlast\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(arguments(), "run\narg [one]\nrun\narg [two]\n");
  EXPECT_EQ(trimmed_row(1), "last");
}

TEST_F(ProgramCommands, BadCommandLinesWriteTheirMessages) {
  install("PROG.EXE");
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"CEX PROG", "Invalid CEX Parameters"},
      {"CEX(PROG", "Invalid CEX Parameters"},
      {"DOS echo", "Invalid DOS Parameters"},
      {"DOS echo)", "Invalid DOS Parameters"},
  };
  for (const Case& c : cases) {
    set_display(DisplayState::fresh());
    korvel({c.command});
    EXPECT_EQ(trimmed_row(1), c.message) << c.command;
  }
  EXPECT_EQ(record(), "");
}

TEST_F(ProgramCommands, DosHandsTheCommandToTheShellExactly) {
  // COMSPEC is not set: the system's shell, in the environment of the call.
  set_env("KORVEL_TEST_WORD", "w  x");
  const std::string command = "printf '%s|' \"a  b\" 'c;d' e\\ f > out; echo \";$KORVEL_TEST_WORD\" >> out";
  ASSERT_LE(command.size(), 77u);
  korvel({"DOS(" + command + ")", "ignored", "tail"});
  EXPECT_EQ(read_file("out"), "a  b|c;d|e f|;w  x\n");

  // The command is cut with "/C " to 80 characters.
  korvel({"DOS(echo " + std::string(80, 'x') + " > cut)"});
  EXPECT_EQ(read_file("cut"), "");
  korvel({"DOS(echo " + std::string(60, 'y') + ">out2)"});
  EXPECT_EQ(read_file("out2"), std::string(60, 'y') + "\n");
}

TEST_F(ProgramCommands, DosRunsTheComspecProgramWithMinusC) {
  install("bin/Shell");
  set_env("COMSPEC", directory() + "/bin/shell");
  korvel({"DOS(DIR /W) /P"});
  EXPECT_EQ(arguments(), "run\narg [-c]\narg [DIR /W]\n");
  std::filesystem::remove(directory() + "/record");
  korvel({"DOS(ECHO (x))"});
  EXPECT_EQ(arguments(), "run\narg [-c]\narg [ECHO (x]\n");
}

TEST_F(ProgramCommands, AChildThatCallsKorvelChangesTheDisplay) {
  write_file("inner.sh", "'" KORVEL_BINARY "' COFF\n'" KORVEL_BINARY "' I inner.krv\n");
  write_file("inner.krv", "ECH\ninner\n");
  set_display(DisplayState::fresh());
  const ProgramResult r = script("DOS(sh inner.sh)\nECH\nouter\n");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(trimmed_row(1), "inner");
  EXPECT_EQ(trimmed_row(2), "outer");
  EXPECT_TRUE(display().cursor_visible()) << "the outer call's exit shows the cursor";
}

}  // namespace
}  // namespace korvel::testing
