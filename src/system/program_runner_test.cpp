// Finding and starting child programs: paths as written or ignoring case, the .EXE
// that CEX appends, the tail split into arguments.
#include "system/program_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::make_temporary_directory("korvel-programs");
    mkdir((root_ + "/Util").c_str(), 0755);
    for (const char* name : {"/MYPROG.EXE", "/Util/List.Exe", "/twin.exe", "/TWIN.EXE", "/exact.EXE", "/ls", "/tool",
                             "/tool.EXE", "/PROG.EXE", "/run.sh", "/.hidden"}) {
      program(name);
    }
    std::ofstream(root_ + "/notes") << "x";  // not executable
    std::ofstream(root_ + "/notes.EXE") << "x";
    mkdir((root_ + "/folder").c_str(), 0755);
    mkdir((root_ + "/dirprog.EXE").c_str(), 0755);
    program("/dirprog");
  }
  void program(const std::string& name) const {
    std::ofstream(root_ + name) << "#!/bin/sh\n";
    chmod((root_ + name).c_str(), 0755);
  }
  // The file CEX would run for the name in its parentheses, below the test's root.
  std::optional<std::string> cex_file(const std::string& name) const {
    TextString path(root_ + name);
    path.append(".EXE");
    const std::optional<ProgramLaunch> launch = prepare_program(path, "", ProgramPath::kExeAppended, false);
    if (!launch) return std::nullopt;
    return launch->file.substr(root_.size());
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string root_;
};

TEST_F(ProgramFiles, FoundAsWrittenOrIgnoringCase) {
  struct Case {
    std::string path;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"/MYPROG.EXE", "/MYPROG.EXE"},
      {"/myprog.exe", "/MYPROG.EXE"},
      {"/UTIL/LIST.EXE", "/Util/List.Exe"},
      {"//util//list.exe", "/Util/List.Exe"},
      {"/Util/../myProg.EXE", "/Util/../MYPROG.EXE"},
      {"/exact.EXE", "/exact.EXE"},
      // Several names that differ only in case: the first in byte order.
      {"/Twin.Exe", "/TWIN.EXE"},
      {"/twin.exe", "/twin.exe"},
      {"/NOPROG.EXE", std::nullopt},
      {"/UTIL/MYPROG.EXE", std::nullopt},
      {"/nodir/list.exe", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> found = find_program_file(root_ + c.path);
    if (c.found) {
      EXPECT_EQ(found, root_ + *c.found) << c.path;
    } else {
      EXPECT_EQ(found, std::nullopt) << c.path;
    }
  }
}

TEST_F(ProgramFiles, OnlyARegularFileThatMayRunIsFound) {
  EXPECT_EQ(find_program_file(root_ + "/notes"), std::nullopt);
  EXPECT_EQ(find_program_file(root_ + "/NOTES"), std::nullopt);
  EXPECT_EQ(find_program_file(root_ + "/folder"), std::nullopt);
  EXPECT_EQ(find_program_file(root_ + "/Folder"), std::nullopt);
  EXPECT_EQ(find_program_file(root_ + "/Util/"), std::nullopt);
  EXPECT_EQ(find_program_file(root_ + "/run.sh"), root_ + "/run.sh");
}

TEST_F(ProgramFiles, CexFindsTheExeOrElseTheNameWithoutIt) {
  struct Case {
    std::string name;  // in CEX's parentheses
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {"/MYPROG", "/MYPROG.EXE"},
      {"/myprog", "/MYPROG.EXE"},
      {"/ls", "/ls"},
      {"/LS", "/ls"},
      {"/Util/../ls", "/Util/../ls"},
      // The ".EXE" file comes first when both are there.
      {"/tool", "/tool.EXE"},
      {"/.hidden", "/.hidden"},
      // A name with an extension of its own is looked for with ".EXE" only.
      {"/PROG.EXE", std::nullopt},
      {"/run.sh", std::nullopt},
      {"/Util/List", "/Util/List.Exe"},
      // A ".EXE" that is a directory or may not run is passed over for the bare name.
      {"/dirprog", "/dirprog"},
      {"/notes", std::nullopt},
      {"/folder", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"/nosuch", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(cex_file(c.name), c.file) << c.name;

  // A path that CEX did not form keeps its ".EXE".
  EXPECT_FALSE(prepare_program(TextString(root_ + "/ls.EXE"), "", ProgramPath::kAsNamed, false));
}

TEST_F(ProgramFiles, DriveLettersAndEmptyPathsAreNeverFound) {
  EXPECT_EQ(find_program_file(""), std::nullopt);
  EXPECT_EQ(find_program_file("C:/bin/sh"), std::nullopt);
  EXPECT_EQ(find_program_file("c:sh"), std::nullopt);
  EXPECT_EQ(find_program_file("/bin/sh"), "/bin/sh");
}

TEST_F(ProgramFiles, TheTailBecomesTheArguments) {
  const std::string sh = "/bin/sh";
  struct Case {
    const char* tail;
    bool interpreter;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", false, {sh}},
      {" /S  two ", false, {sh, "/S", "two"}},
      {"/C echo 'a b'; x=\"$y\"", true, {sh, "-c", "echo 'a b'; x=\"$y\""}},
      {"/C ", true, {sh, "-c", ""}},
      {"/C echo", false, {sh, "/C", "echo"}},
      {"/c echo", true, {sh, "/c", "echo"}},
      {" /C echo", true, {sh, "/C", "echo"}},
      // CP437 text goes to the system as UTF-8.
      {"caf\x82 \x9c", false, {sh, "caf\xc3\xa9", "\xc2\xa3"}},
  };
  for (const Case& c : cases) {
    const std::optional<ProgramLaunch> launch = prepare_program("/bin/sh", c.tail, ProgramPath::kAsNamed, c.interpreter);
    ASSERT_TRUE(launch) << c.tail;
    EXPECT_EQ(launch->file, sh);
    EXPECT_EQ(launch->arguments, c.arguments) << c.tail;
  }
}

TEST_F(ProgramFiles, BackslashesSeparateDirectories) {
  TextString path(root_);
  path.append("\\util\\LIST.EXE");
  const std::optional<ProgramLaunch> launch = prepare_program(path, " /S", ProgramPath::kAsNamed, false);
  ASSERT_TRUE(launch);
  EXPECT_EQ(launch->file, root_ + "/Util/List.Exe");
  EXPECT_EQ(launch->arguments, (std::vector<std::string>{root_ + "/Util/List.Exe", "/S"}));
  EXPECT_FALSE(prepare_program("C:\\UTIL\\LIST.EXE", "", ProgramPath::kExeAppended, false));
}

TEST_F(ProgramFiles, AProgramThatCannotStartIsReported) {
  EXPECT_FALSE(run_and_wait({root_ + "/notes", {root_ + "/notes"}}));
  EXPECT_FALSE(run_and_wait({root_ + "/Util", {root_ + "/Util"}}));
  EXPECT_TRUE(run_and_wait({"/bin/sh", {"/bin/sh", "-c", "exit 3"}}));
}

}  // namespace
}  // namespace korvel
