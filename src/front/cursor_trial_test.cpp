// The cursor trial on command lines and on script files: which calls must ask the
// terminal where its cursor is, and which read nothing twice.
#include "front/cursor_trial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

const char* name(CursorNeed need) {
  switch (need) {
    case CursorNeed::kReads:
      return "reads";
    case CursorNeed::kPlaces:
      return "places";
    case CursorNeed::kUntouched:
      return "untouched";
  }
  return "?";
}

TEST(CursorTrial, CommandLinesThatAskAndThatDoNot) {
  struct Case {
    const char* line;
    CursorNeed need;
  };
  const Case cases[] = {
      {"WR(there)", CursorNeed::kReads},
      {"WFK(+)", CursorNeed::kReads},
      {"WRC(41,19,1,11) text", CursorNeed::kPlaces},
      {"WRCL(1,5,1,15) text", CursorNeed::kPlaces},
      {"WC(1,5,1,15) text", CursorNeed::kPlaces},
      {"XY(10,5)", CursorNeed::kPlaces},
      {"BX(5,5,20,10,1,14,1)", CursorNeed::kPlaces},
      {"WS(5,5,20,10,14,1,0,8,0)", CursorNeed::kPlaces},
      {"WNS(5,5,20,10,14,1)", CursorNeed::kPlaces},
      {"CL(4)", CursorNeed::kPlaces},
      {"SDA(1,1,1,15)", CursorNeed::kPlaces},
      {"SC1", CursorNeed::kPlaces},
      {"DOS(ls)", CursorNeed::kPlaces},
      {"CEX(/bin/true)", CursorNeed::kPlaces},
      // A program that is not found is passed over: the text after it is at the cursor.
      {"CEX(/nonexistent/program)", CursorNeed::kUntouched},
      // A failed parse writes its message at the cursor.
      {"XY(1)", CursorNeed::kReads},
      {"WRC(41,19,1) text", CursorNeed::kReads},
      {"WRC 41,19,1,11) text", CursorNeed::kReads},
      {"BX(20,5,5,10,1,14,1)", CursorNeed::kReads},
      {"CL(blue)", CursorNeed::kReads},
      {"WRCL(70,1,1,15) a text far too long for the row", CursorNeed::kReads},
      {"WAI(x)", CursorNeed::kReads},
      // A position off the screen leaves the text at the cursor.
      {"WRC(0,19,1,11) text", CursorNeed::kReads},
      {"XY(0,0)", CursorNeed::kUntouched},
      {"SB(4)", CursorNeed::kUntouched},
      {"COFF", CursorNeed::kUntouched},
      {"WAI(0)", CursorNeed::kUntouched},
      {"HALT", CursorNeed::kUntouched},
      {"", CursorNeed::kUntouched},
  };
  for (const Case& c : cases) {
    const CursorNeed need = cursor_need({c.line}, DisplayState::fresh());
    EXPECT_EQ(need, c.need) << c.line << ": " << name(need);
  }
  // The help screens clear the screen first.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"*"}, {"?"}, {"?", "BX"}}) {
    EXPECT_EQ(cursor_need(words, DisplayState::fresh()), CursorNeed::kPlaces) << words.back();
  }
}

TEST(CursorTrial, ScriptsAreFollowedInARegularFile) {
  struct Case {
    const char* script;
    CursorNeed need;
  };
  const Case cases[] = {
      {"SB(1)\rSF(14)\rWR(x)\r", CursorNeed::kReads},
      {"CL(1)\rWR(x)\r", CursorNeed::kPlaces},
      // The line after ECH is written at the cursor before it runs.
      {"ECH\rWRC(1,1,1,15) x\r", CursorNeed::kReads},
      {"COFF\rWAI(1)\rSO\r", CursorNeed::kUntouched},
      {"HALT\rWR(x)\r", CursorNeed::kUntouched},
      {"CEX(/nonexistent/program)\rWR(x)\r", CursorNeed::kReads},
  };
  const std::string dir = testing::make_temporary_directory("korvel-trial");
  const std::string script = dir + "/script";
  const char* path = script.c_str();
  for (const Case& c : cases) {
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(c.script, file);
    std::fclose(file);
    const CursorNeed need = cursor_need({"I", path}, DisplayState::fresh());
    EXPECT_EQ(need, c.need) << c.script << ": " << name(need);
  }
  std::filesystem::remove_all(dir);
  // The message for a missing script clears the screen first.
  EXPECT_EQ(cursor_need({"I", "/nonexistent/script"}, DisplayState::fresh()), CursorNeed::kPlaces);
  // Standard input and devices are not read twice.
  EXPECT_EQ(cursor_need({"I"}, DisplayState::fresh()), CursorNeed::kUntouched);
  EXPECT_EQ(cursor_need({"i", "/dev/null"}, DisplayState::fresh()), CursorNeed::kUntouched);
}

// Nothing the trial follows reaches outside the call: saved screens are not
// erased, a child program is not started, the tones and waits take no time.
TEST(CursorTrial, LeavesFilesChildrenAndTimeAlone) {
  const std::filesystem::path dir = testing::make_temporary_directory("korvel-trial");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::FILE* saved = std::fopen("$KRVEL.$B1", "wb");
  ASSERT_NE(saved, nullptr);
  std::fclose(saved);
  const std::string script = (dir / "script").string();
  const std::string made = (dir / "made").string();
  {
    std::FILE* file = std::fopen(script.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(("DONE\rSO\rWAI(30)\rCEX(/usr/bin/touch) " + made + "\rWR(x)\r").c_str(), file);
    std::fclose(file);
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(cursor_need({"I", script}, DisplayState::fresh()), CursorNeed::kPlaces);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(std::filesystem::exists(dir / "$KRVEL.$B1"));
  EXPECT_FALSE(std::filesystem::exists(made));
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvel
