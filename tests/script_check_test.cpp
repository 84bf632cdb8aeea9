// korvel --check against the real run: one table of lines, each with what the check
// says of it and what the run of it leaves on a display (read back with
// korvel-screen dump), so that the check's reading and the run's are seen to agree.
// Also: the check of a command line, what the check leaves untouched, its exit
// statuses, and the clean scripts (the README's example, every script in examples/).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "support/program.h"

namespace korvel::testing {
namespace {

// What the run of a line leaves, seen on the display.
struct Probe {
  enum Kind { kShows, kLacks, kUnchanged, kCell } kind;
  int row = 0;       // kShows, kLacks: the row of the dump (0: any row); kCell: the cell's row
  std::string text;  // kShows, kLacks: text of the dump, UTF-8
  int column = 0;    // kCell
  int code = -1;     // kCell: the character code, -1 for any
  int attribute = -1;
};

Probe shows(int row, std::string text) { return {Probe::kShows, row, std::move(text), 0, -1, -1}; }
Probe lacks(std::string text) { return {Probe::kLacks, 0, std::move(text), 0, -1, -1}; }
Probe unchanged() { return {Probe::kUnchanged, 0, "", 0, -1, -1}; }
Probe cell(int column, int row, int code, int attribute) { return {Probe::kCell, row, "", column, code, attribute}; }

struct Case {
  std::string line;
  std::string note;  // what the check says, after "FILE:LINE: "; empty for a clean line
  Probe probe;
  std::string then = "";  // a line run after it (not checked) that shows its effect
};

// Every kind the check tells, and clean lines beside them. A line it tells either
// shows the run's message, does nothing, or does what the note says instead.
const Case kCases[] = {
    // A keyword in no entry, and lines whose keyword is not the word written.
    {"BXX(1,1,5,5,0,7,1)", "BXX: no such command; BX?", unchanged()},
    {"HELLO", "HELLO: no such command", unchanged()},
    // A control code of the line is quoted in its PC form, never sent to the terminal.
    {"\x1b[2JHELLO\x07", "\u2190[2JHELLO\u2022: no such command", unchanged()},
    {"WRC(1,1,0,7é) x", "Invalid WRC Parameters: the foreground (number 4) \"7é\" is not a number",
     shows(1, "Invalid WRC Parameters")},
    {"ECHO", "ECHO: no such command; ECH?", unchanged()},
    {"WR hello", "WR is not run: without \"(\" the keyword is the line's first four characters, \"WR h\"",
     unchanged()},
    {"WRCLX(1,1,0,7)x", "WRCLX runs as WRCL: a keyword has at most four letters", shows(1, "x")},
    {"I other.krv", "\"I\" is korvel's first word on a command line, not a command of a script", unchanged()},
    // Arguments that give the command's message.
    {"BX(1,2,3)", "Invalid BX Parameters: 3 numbers where BX takes 7", shows(1, "Invalid BX Parameters")},
    {"BX(1,2,3,4,0,7,1", "Invalid BX Parameters: no \")\" after the numbers", shows(2, "Invalid BX Parameters")},
    {"WS(5,5,20,1x,7,4,0,8,2)", "Invalid WS Parameters: the bottom row (number 4) \"1x\" is not a number",
     shows(1, "Invalid WS Parameters")},
    {"XY(5 ,10)", "Invalid XY Parameters: the column (number 1) \"5 \" has a blank after its digits",
     shows(1, "Invalid XY Parameters")},
    {"XY(5,)", "Invalid XY Parameters: the row (number 2) is empty", shows(1, "Invalid XY Parameters")},
    {"SDA(5,16,4)", "Invalid SDA Parameters: 3 numbers where SDA takes 4", shows(1, "Invalid SDA Parameters")},
    {"CL(1,2)", "Invalid CL Parameters: the number between the parentheses \"1,2\" is not a number",
     shows(1, "Invalid CL Parameters")},
    {"WAI(1.5)", "Invalid WAI Parameters: the number between the parentheses \"1.5\" is not a number",
     shows(1, "Invalid WAI Parameters")},
    {"WFK", "Invalid WFK Parameter: no \"(\"", shows(1, "Invalid WFK Parameter")},
    {"WFK(", "Invalid WFK Parameter: no \")\"", shows(1, "Invalid WFK Parameter")},
    {"CEX", "Invalid CEX Parameters: no \"(\"", shows(1, "Invalid CEX Parameters")},
    {"WRCL(71,5,1,14) 123456789X",
     "WRCL: Text is too long: the text after \")\" has 11 characters, its first blank included; from column 71 "
     "at most 9 fit",
     shows(1, "Text is too long")},
    {"WC(81,3,0,7) x", "WC: Text cannot be centered - Text too long: column 81 leaves no room before column 80",
     shows(1, "Text cannot be centered - Text too long")},
    // Corners the wrong way round, positions off the screen.
    {"BX(20,5,10,8,0,7,1)", "Invalid BX Coordinates: the right column 10 is left of the column 20",
     shows(1, "Invalid BX Coordinates")},
    {"WNS(5,9,20,8,7,4)", "Invalid WNS Coordinates: the bottom row 8 is above the row 9",
     shows(1, "Invalid WNS Coordinates")},
    {"BX(0,0,100,30,1,15,1)",
     "BX: column 0 is off the screen (columns 1-80)\nBX: row 0 is off the screen (rows 1-25)\n"
     "BX: right column 100 is off the screen (columns 1-80)\nBX: bottom row 30 is off the screen (rows 1-25)",
     unchanged()},
    {"XY(0,99)", "XY: column 0 is off the screen (columns 1-80)\nXY: row 99 is off the screen (rows 1-25)",
     unchanged()},
    {"WRC(85,3,0,7) far", "WRC: column 85 is off the screen (columns 1-80)", shows(1, " far")},
    {"WRC(1,26,0,7) low", "WRC: row 26 is off the screen (rows 1-25)", shows(1, " low")},
    {"STI(75,3,1,14)", "STI: the writing runs past column 80 onto row 4", cell(1, 4, -1, 0x1E)},
    {"WRCL(1,25,1,14) hi", "WRCL: writing into column 80 of row 25 scrolls the screen up one row",
     cell(40, 24, ' ', 0x11)},
    {"BX(1,1,80,25,0,7,1)", "BX: drawing into column 80 of row 25 scrolls the screen up one row",
     lacks("┌")},
    {"WS(1,1,78,24,0,7,0,8,2)",
     "WS: the shadow reaches column 80 of row 25, and drawing it there scrolls the screen up one row",
     cell(1, 23, -1, 0x07)},
    // Colours out of their range, a mode past a character code.
    {"CL(9)", "CL: background 9 is out of range (0-7): it shows as 1", cell(1, 1, -1, 0x17)},
    {"SF(40)", "SF: foreground 40 is out of range (0-15, 16-31 blinking): it shows as 24", cell(1, 1, 'x', 0x88),
     "WR(x)"},
    {"WS(5,5,20,10,7,9,0,8,2)", "WS: background 9 is out of range (0-7): it shows as 1", cell(5, 5, 0, 0x17)},
    {"BX(1,1,5,5,0,7,257)", "BX: mode 257 is taken as character code 1", cell(1, 1, 1, 0x07)},
    // Text that is ignored, and what is taken instead of what was written.
    {"CON(5)", "CON: takes no arguments: \"(5)\" is ignored", unchanged()},
    {"DONE x", "DONE: takes no arguments: \"x\" is ignored", unchanged()},
    {"WR(hello) world", "WR: \"world\" after the \")\" is ignored", lacks("world")},
    {"XY(10,5) x", "XY: \"x\" after the \")\" is ignored", shows(5, "y"), "WR(y)"},
    {"WFK(YES)", "WFK: only the key \"Y\" is waited for: \"ES\" is ignored", shows(1, "Press Y To Continue")},
    {"WFK()", "WFK: \"()\" names no key: it waits for the \")\" key (\"( )\" waits for any key)",
     shows(1, "Press ) To Continue")},
    {"WAI(-5)", "WAI: a count of -5 waits no time", unchanged()},
    // A script restores only the screens it saved itself.
    {"RC2", "RC2: Screen was not saved: no SC2 earlier in this script (a script restores only the screens it saved)",
     shows(1, "Screen was not saved")},
    {"CEX(nosuchprogram) x",
     "CEX: no program \"nosuchprogram\" to run: CEX takes a path from the current directory (with \".EXE\" or "
     "without), not a name looked up along PATH",
     unchanged()},
    {"  ECH", "ECH runs as EC: without \"(\" the keyword is the line's first four characters, \"  EC\"", unchanged()},
    // A line is read to its 255th character: what stands after is never run.
    {"XY(10,5)" + std::string(250, ' ') + "x",
     "the line is longer than 255 characters: only its first 255 are read, the rest is skipped", shows(5, "y"),
     "WR(y)"},
    // Clean lines: each does what it says.
    {"BX(5,3,40,10,1,15,2)", "", cell(5, 3, 201, 0x1F)},
    {"bx(5,3,40,10,1,15,2)", "", cell(40, 10, 188, 0x1F)},
    {"WRC(41,19,01,11) Text Line", "", shows(19, " Text Line")},
    {"WC(1,19,1,11) centred", "", shows(19, "centred")},
    // A backspace steps back and a bell takes no cell: the text stays on its row.
    {"WRC(72,3,0,7) abcd\b\b\b\bwxyz", "", shows(3, " wxyz")},
    {"WRC(75,3,0,7) ab\a\a\a\a\a\a\acd", "", shows(3, " abcd")},
    {"XY(10,5)", "", shows(5, "y"), "WR(y)"},
    {"CL(1)", "", cell(80, 25, ' ', 0x17)},
    {"WFK(+)", "", shows(1, "Press ENTER To Continue")},
    {"SDA(5,16,4,15)", "", cell(5, 16, -1, 0x4F)},
    {"CEX(/bin/true)", "", unchanged()},
    {"SC2", "", unchanged()},
    {"", "", unchanged()},
};

class ScriptCheck : public ::testing::Test, public ProgramFixture {
 protected:
  // The rows of korvel-screen dump.
  std::vector<std::string> dump_rows() {
    std::istringstream dump(korvel_screen({"dump"}).out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(dump, row);) rows.push_back(row);
    return rows;
  }

  ProgramResult check_script(const std::string& bytes) {
    write_file("script.krv", bytes);
    return korvel({"--check", "script.krv"});
  }
};

std::string expected_report(const std::string& file, const std::vector<const Case*>& cases) {
  std::string report;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::istringstream notes(cases[i]->note);
    for (std::string note; std::getline(notes, note);) report += file + ":" + std::to_string(i + 1) + ": " + note + "\n";
  }
  return report;
}

TEST_F(ScriptCheck, EveryLineOfTheTableIsToldWithItsLineNumber) {
  std::vector<const Case*> cases;
  std::string script;
  for (const Case& c : kCases) {
    cases.push_back(&c);
    script += c.line + "\r\n";
  }
  const ProgramResult r = check_script(script);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, expected_report("script.krv", cases));
}

TEST_F(ScriptCheck, TheRunOfEachLineDoesWhatTheCheckSaidOfIt) {
  set_display(DisplayState::fresh());
  const std::vector<std::string> fresh = dump_rows();
  for (const Case& c : kCases) {
    const std::string context = c.line + (c.note.empty() ? " (clean)" : " (told: " + c.note + ")");
    set_display(DisplayState::fresh());
    const ProgramResult r = script(c.line + "\n" + c.then);
    ASSERT_EQ(r.exit_status, 0) << context << r.err;
    const std::vector<std::string> rows = dump_rows();
    ASSERT_EQ(rows.size(), 25u) << context;
    const DisplayState state = display();
    switch (c.probe.kind) {
      case Probe::kShows:
        EXPECT_NE(rows[static_cast<std::size_t>(c.probe.row - 1)].find(c.probe.text), std::string::npos)
            << context << "\nrow " << c.probe.row << ": " << rows[static_cast<std::size_t>(c.probe.row - 1)];
        break;
      case Probe::kLacks:
        for (const std::string& row : rows) EXPECT_EQ(row.find(c.probe.text), std::string::npos) << context;
        break;
      case Probe::kUnchanged:
        EXPECT_EQ(rows, fresh) << context;
        EXPECT_EQ(state.cursor_column, 1) << context;
        EXPECT_EQ(state.cursor_row, 1) << context;
        break;
      case Probe::kCell: {
        const std::size_t at = static_cast<std::size_t>(((c.probe.row - 1) * 80 + c.probe.column - 1) * 2);
        if (c.probe.code >= 0) {
          EXPECT_EQ(state.video_cells[at], c.probe.code) << context;
        }
        EXPECT_EQ(state.video_cells[at + 1], c.probe.attribute) << context;
        break;
      }
    }
    // The check of the line alone says the same as in the table.
    const ProgramResult checked = check_script(c.line);
    EXPECT_EQ(checked.exit_status, c.note.empty() ? 0 : 1) << context;
    EXPECT_EQ(checked.err, expected_report("script.krv", {&c})) << context;
  }
}

TEST_F(ScriptCheck, ACommandLineIsCheckedAsTheCallWouldRunIt) {
  struct Call {
    std::vector<std::string> words;
    int status;
    std::string err;
  };
  write_file("box.krv", "BX(1,1,5,5,0,7,1)\r\nBX(1,1,5)\r\n");
  const Call calls[] = {
      {{"BX(0,0,100,30,1,15,1)"},
       1,
       "korvel: BX: column 0 is off the screen (columns 1-80)\nkorvel: BX: row 0 is off the screen (rows 1-25)\n"
       "korvel: BX: right column 100 is off the screen (columns 1-80)\n"
       "korvel: BX: bottom row 30 is off the screen (rows 1-25)\n"},
      // The words are joined with single blanks, as the run joins them.
      {{"WRC(1,1,0,7)", "Hello", "World"}, 0, ""},
      {{"WS(1,1,5,5,0,7,0,8,2)", "XY(1,22)"}, 1, "korvel: WS: \"XY(1,22)\" after the \")\" is ignored\n"},
      {{"HELLO"}, 1, "korvel: HELLO: no such command (nor a file)\n"},
      {{"HE\x1bLLO"}, 1, "korvel: HE\u2190LLO: no such command (nor a file)\n"},
      // What only later lines of a script use does nothing alone in a call.
      {{"SF(14)"}, 1, "korvel: SF: sets the foreground of later lines of the same script: alone in a call it "
                      "changes nothing\n"},
      {{"ECH"}, 1, "korvel: ECH: sets the echo of later lines of the same script: alone in a call it changes "
                   "nothing\n"},
      {{"CL(14)"}, 1, "korvel: CL: background 14 is out of range (0-7): it shows as 6\n"},
      {{"scrpit.krv"}, 1, "korvel: SCRPIT.KRV: no such command (nor a file)\n"},
      // Several words that would do nothing as a call are files, the first missing.
      {{"missing.krv", "box.krv"},
       2,
       "korvel: cannot read missing.krv: No such file or directory\n"
       "box.krv:2: Invalid BX Parameters: 3 numbers where BX takes 7\n"},
      {{"", "box.krv"},
       2,
       "korvel: cannot read \"\": No such file or directory\n"
       "box.krv:2: Invalid BX Parameters: 3 numbers where BX takes 7\n"},
      {{"HELLO", "world"},
       2,
       "korvel: cannot read HELLO: No such file or directory\nkorvel: cannot read world: No such file or directory\n"},
      // A line end and a return in a word act as the run writes them.
      {{"WRC(1,25,0,7)", "a\nb"}, 1, "korvel: WRC: a line feed (code 10) on row 25 scrolls the screen up one row\n"},
      {{"WRC(70,3,0,7)", "abc\rdefghijklmnop"}, 0, ""},
      // The run puts a blank before each word, then cuts at 255: a lone word of
      // 255 characters loses its last.
      {{"WRC(1,1,0,7)" + std::string(243, 'x')},
       1,
       "korvel: the command line is longer than 255 characters: only its first 255 are run\n"
       "korvel: WRC: the text is 242 characters long: only its first 80 are written\n"},
      {{"WRC(1,1,0,7)", std::string(300, 'x')},
       1,
       "korvel: the command line is longer than 255 characters: only its first 255 are run\n"
       "korvel: WRC: the text is 242 characters long: only its first 80 are written\n"},
      // The script route checks the script, as it would run it.
      {{"I", "box.krv"}, 1, "box.krv:2: Invalid BX Parameters: 3 numbers where BX takes 7\n"},
      {{"?", "BX"}, 0, ""},
      {{"*"}, 0, ""},
  };
  for (const Call& call : calls) {
    std::vector<std::string> args{"--check"};
    args.insert(args.end(), call.words.begin(), call.words.end());
    const ProgramResult r = korvel(args);
    EXPECT_EQ(r.exit_status, call.status) << call.words.front();
    EXPECT_EQ(r.err, call.err) << call.words.front();
  }
}

TEST_F(ScriptCheck, FilesAndStatuses) {
  write_file("clean.krv", "CL(1)\nBX(1,1,5,5,1,15,1)\n");
  write_file("told.krv", "CL(1)\nBXX(1)\n");
  std::filesystem::create_directory(directory() + "/folder");

  ProgramResult r = korvel({"--check", "clean.krv"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err, "");

  // The "#!" line of a script that runs itself is meant to match nothing.
  write_file("itself.krv", "#!/usr/bin/env -S korvel I\nCL(1)\n#!/usr/bin/korvel I\n");
  r = korvel({"--check", "itself.krv"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "itself.krv:3: #!/USR/BIN/KORVEL: no such command\n");

  r = korvel({"--check", "clean.krv", "told.krv"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "told.krv:2: BXX: no such command; BX?\n");

  r = korvel({"--check", "-"}, "XY(1)\r\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "-:1: Invalid XY Parameters: 1 number where XY takes 2\n");

  // A file that cannot be read is 2, after what the others told.
  r = korvel({"--check", "told.krv", "missing.krv", "folder"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err,
            "told.krv:2: BXX: no such command; BX?\nkorvel: cannot read missing.krv: No such file or directory\n"
            "korvel: cannot read folder: Is a directory\n");

  r = korvel({"--check"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_NE(r.err.find("--check"), std::string::npos);

  // COMSPEC as the run reads it: set but empty it stops every call; naming no
  // program, DOS runs nothing.
  set_env("COMSPEC", "");
  r = korvel({"--check", "clean.krv"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err,
            "korvel: COMSPEC is empty: every call shows \"Unable to locate COMMAND.COM - Please Set COMSPEC Value\" "
            "and runs nothing\n");
  set_env("COMSPEC", directory() + "/no-shell");
  r = korvel({"--check", "DOS(ls)"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "korvel: DOS: the command interpreter \"" + directory() +
                       "/no-shell\" that COMSPEC names is not found: DOS runs nothing\n");
  set_env("COMSPEC", std::nullopt);
}

TEST_F(ScriptCheck, TheCheckRunsNothing) {
  const std::string recorder = std::string(KORVEL_RECORDER_BINARY);
  const std::string record = directory() + "/record";
  set_env("KORVEL_RECORD", record);
  write_file("script.krv", "SC1\nCEX(" + recorder + ")\nDOS(echo x > dos-ran)\nWAI(5)\nSO\nWFK( )\nCL(1)\nDONE\n");
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult r = korvel({"--check", "script.krv"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "WAI(5) waited";
  for (const std::string& name : {display_path(), record, directory() + "/dos-ran", directory() + "/$KRVEL.$B1"}) {
    EXPECT_FALSE(std::filesystem::exists(name)) << name;
  }
}

// The README's first script and every korvel script of examples/ pass: a shell
// script there is a shell's, whose korvel calls are words only the shell can make.
TEST_F(ScriptCheck, TheCleanScriptsPass) {
  const std::filesystem::path source = std::filesystem::path(KORVEL_TEST_DATA).parent_path().parent_path();
  std::ifstream readme(source / "README.md");
  std::stringstream text;
  text << readme.rdbuf();
  const std::string all = text.str();
  const std::size_t heading = all.find("Save this as `backup.krv`");
  ASSERT_NE(heading, std::string::npos) << "the README's script";
  const std::size_t body = all.find("```text\n", heading) + 8;
  const std::string example = all.substr(body, all.find("```", body) - body);
  ASSERT_NE(example.find("WFK(+)"), std::string::npos) << example;
  ProgramResult r = check_script(example);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "examples")) {
    if (entry.path().extension() != ".krv") continue;
    ++scripts;
    r = korvel({"--check", entry.path().string()});
    EXPECT_EQ(r.exit_status, 0) << entry.path() << "\n" << r.err;
    EXPECT_EQ(r.err, "") << entry.path();
  }
  EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace korvel::testing
