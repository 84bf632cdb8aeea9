// The screen-save files of the real binary: saved and restored across separate
// calls, their failures silent, the script's own record of what it saved, and a
// planted link or FIFO that neither redirects nor holds a save nor shows a file.
#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/program.h"

namespace korvel::testing {
namespace {

// Drives SCn, RCn and DONE against a known display and compares the cells and the $KRVEL.$Bn files
// with what went in. The usual path is set_display(), a call, then display() or the directory read
// back. Calls made with korvel() share only those files and the display, while the lines given to
// script() also share one run's memory of its saves. Because of that, a file can exist and still
// be refused to a script.
class ScreenCommands : public ::testing::Test, public ProgramFixture {
 protected:
  // A display whose every cell is different from a fresh one, cursor at 7,9.
  static DisplayState patterned() {
    // Cell 0 is 'A' on 0x10, cell 26 is 'A' again but on 0x2A. Letters and attributes wrap at
    // different lengths, so a record shifted by a few cells does not compare equal. No cell is
    // blank.
    DisplayState state = DisplayState::fresh();
    for (std::size_t i = 0; i < kCellBytes; i += 2) {
      state.video_cells[i] = static_cast<std::uint8_t>('A' + i / 2 % 26);
      state.video_cells[i + 1] = static_cast<std::uint8_t>(0x10 + i / 2 % 0x60);
    }
    state.cursor_column = 7;
    state.cursor_row = 9;
    return state;
  }
  static std::string cells_of(const DisplayState& state) {
    return std::string(state.video_cells.begin(), state.video_cells.end());
  }
  std::string path(const std::string& name) const { return directory() + "/" + name; }
  bool exists(const std::string& name) const {
    struct stat status {};
    // lstat looks at the name itself, so a link whose target is missing still counts as existing.
    return lstat(path(name).c_str(), &status) == 0;
  }
};

TEST_F(ScreenCommands, SavedInOneCallRestoredInAnother) {
  set_display(patterned());
  EXPECT_EQ(korvel({"SC1"}).exit_status, 0);
  EXPECT_EQ(read_file("$KRVEL.$B1"), cells_of(patterned()));
  EXPECT_EQ(display().cursor_column, 1);
  EXPECT_EQ(display().cursor_row, 1);

  DisplayState other = DisplayState::fresh();
  other.cursor_column = 30;
  other.cursor_row = 20;
  other.cursor_start = 0x20;
  set_display(other);
  korvel({"RC1", "ignored"});
  EXPECT_EQ(cells_of(display()), cells_of(patterned()));
  // The file holds cells only: the cursor stays at the display's 30,20 and does not go back to the
  // 7,9 of the saved screen.
  EXPECT_EQ(display().cursor_column, 30);
  EXPECT_EQ(display().cursor_row, 20);
  // As often as asked.
  set_display(other);
  korvel({"RC1"});
  EXPECT_EQ(cells_of(display()), cells_of(patterned()));
}

TEST_F(ScreenCommands, OnlyAWholeRecordIsRestored) {
  const std::string record = cells_of(patterned());
  // A record is 80 * 25 cells of 2 bytes, 4000 in all. Bytes after that are ignored, while 3999
  // restore nothing at all, not even the rows that are complete.
  struct Case {
    const char* name;
    std::string bytes;
    bool restored;
  };
  const Case cases[] = {
      {"exact", record, true},
      {"longer", record + "trailing bytes", true},
      {"one short", record.substr(0, 3999), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    write_file("$KRVEL.$B2", c.bytes);
    set_display(DisplayState::fresh());
    EXPECT_EQ(korvel({"RC2"}).exit_status, 0) << c.name;
    EXPECT_EQ(cells_of(display()), cells_of(c.restored ? patterned() : DisplayState::fresh())) << c.name;
    // The pattern has no blanks to trim, so a restored row 1 equals its untrimmed text.
    EXPECT_EQ(trimmed_row(1), c.restored ? row_text(1) : "") << c.name;
  }
  unlink(path("$KRVEL.$B2").c_str());
  set_display(DisplayState::fresh());
  const ProgramResult r = korvel({"RC2"});
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(cells_of(display()), cells_of(DisplayState::fresh()));
}

TEST_F(ScreenCommands, DoneErasesEverySlot) {
  write_file("$KRVEL.$B1", "x");
  write_file("$KRVEL.$B3", "x");
  write_file("other", "x");
  EXPECT_EQ(korvel({"DONE"}).exit_status, 0);
  EXPECT_FALSE(exists("$KRVEL.$B1"));
  EXPECT_FALSE(exists("$KRVEL.$B3"));
  EXPECT_TRUE(exists("other"));
  const ProgramResult r = korvel({"DONE"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out + r.err + trimmed_row(1), "");
}

TEST_F(ScreenCommands, ScriptsRestoreOnlyWhatTheySaved) {
  set_display(patterned());
  // This leaves a real file behind, so the refusal below comes from the script's own record and
  // not from a missing file.
  korvel({"SC3"});
  // A save of an earlier call does not count in a script.
  DisplayState state = DisplayState::fresh();
  state.cursor_column = 4;
  state.cursor_row = 6;
  set_display(state);
  script("RC3\n");
  // The message starts at the cursor, column 4 of row 6, hence three blanks before it.
  EXPECT_EQ(trimmed_row(6), "   Screen was not saved");
  EXPECT_EQ(display().video_cells[(5 * 80 + 3) * 2 + 1], 0x07);

  set_display(patterned());
  script("SC1\nECH\nchanged\nECH\nRC1\n");
  EXPECT_EQ(cells_of(display()), cells_of(patterned()));

  set_display(patterned());
  // Read before the script runs, since row_text() shows the display as it is now.
  const std::string row3 = row_text(3);
  script("SC1\nDONE\nECH\nchanged\nECH\nRC1\n");
  // The echoed lines stay: RC1 found no file and wrote nothing.
  EXPECT_EQ(row_text(1).substr(0, 8), "changedH");
  EXPECT_EQ(row_text(2).substr(0, 4), "ECHF");
  // After two echoed lines the cursor is on row 3, where a message from RC1 would have landed.
  // DONE removes the file but not the script's record of the save.
  EXPECT_EQ(row_text(3), row3);
  EXPECT_FALSE(exists("$KRVEL.$B1"));
}

TEST_F(ScreenCommands, AFailedSaveIsSilentAndDoesNotCount) {
  // A directory where the file should be: the create fails, whoever runs the test.
  ASSERT_EQ(mkdir(path("$KRVEL.$B1").c_str(), 0755), 0);
  set_display(patterned());
  const ProgramResult r = script("SC1\nRC1\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(display().cursor_row, 1);
  // The message covers exactly 20 cells and the pattern goes on behind it, so only that part is
  // compared.
  EXPECT_EQ(row_text(1).substr(0, 20), "Screen was not saved");
}

TEST_F(ScreenCommands, AReadOnlyDirectoryTakesNoSave) {
  set_display(patterned());
  chmod(directory().c_str(), 0555);
  const ProgramResult r = korvel_as_ordinary_user({"SC1"});
  // Write permission comes back before the checks, whatever their outcome.
  chmod(directory().c_str(), 0755);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_FALSE(exists("$KRVEL.$B1"));
}

TEST_F(ScreenCommands, APlantedLinkIsNeverWrittenThrough) {
  write_file("victim", "precious");
  write_file("$KRVEL.$B3", "old save");
  ASSERT_EQ(symlink("victim", path("$KRVEL.$B1").c_str()), 0);
  // Opening this name with create and following the link would make "absent" appear.
  ASSERT_EQ(symlink("absent", path("$KRVEL.$B2").c_str()), 0);
  // Both names share one file, so a save written in place would change "hard" too.
  ASSERT_EQ(link(path("$KRVEL.$B3").c_str(), path("hard").c_str()), 0);
  set_display(patterned());
  const ProgramResult r = script("SC1\nSC2\nSC3\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(read_file("victim"), "precious");
  EXPECT_FALSE(exists("absent"));
  EXPECT_EQ(read_file("hard"), "old save") << "a hard link keeps what it held";
  // Each name now holds the save itself, a file of its own.
  for (const char* name : {"$KRVEL.$B1", "$KRVEL.$B2", "$KRVEL.$B3"}) {
    struct stat status {};
    ASSERT_EQ(lstat(path(name).c_str(), &status), 0) << name;
    EXPECT_TRUE(S_ISREG(status.st_mode)) << name;
    // A count of 2 would mean the name still shares its file with another.
    EXPECT_EQ(status.st_nlink, 1u) << name;
    EXPECT_EQ(read_file(name), cells_of(patterned())) << name;
  }
}

TEST_F(ScreenCommands, ASaveLeavesNoOtherFileAndTheUsualMode) {
  set_display(patterned());
  // The mask is inherited by the korvel process: 0666 without the bits of 027 gives 0640. It is
  // put back right after the call, as it holds for the whole test process.
  const mode_t old_mask = umask(027);
  korvel({"SC2"});
  umask(old_mask);
  struct stat status {};
  ASSERT_EQ(lstat(path("$KRVEL.$B2").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u) << "created as any new file is";
  DIR* dir = opendir(directory().c_str());
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.' && std::string(entry->d_name) != "display") names.push_back(entry->d_name);
  }
  closedir(dir);
  EXPECT_EQ(names, std::vector<std::string>{"$KRVEL.$B2"});
}

TEST_F(ScreenCommands, ARestoreDoesNotFollowALink) {
  // The target is a complete, valid record, so only the link can be the reason for refusing it.
  write_file("elsewhere", cells_of(patterned()));
  ASSERT_EQ(symlink("elsewhere", path("$KRVEL.$B1").c_str()), 0);
  set_display(DisplayState::fresh());
  const ProgramResult r = korvel({"RC1"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_TRUE(cells_of(display()) == cells_of(DisplayState::fresh())) << "a link counts as no saved screen";
}

TEST_F(ScreenCommands, DoneRemovesNamesNotWhatTheyPointAt) {
  write_file("target", "kept");
  ASSERT_EQ(symlink("target", path("$KRVEL.$B1").c_str()), 0);
  write_file("$KRVEL.$B2", "saved");
  // Removing one name of a hard-linked file leaves the contents reachable through the other.
  ASSERT_EQ(link(path("$KRVEL.$B2").c_str(), path("other-name").c_str()), 0);
  EXPECT_EQ(korvel({"DONE"}).exit_status, 0);
  EXPECT_FALSE(exists("$KRVEL.$B1"));
  EXPECT_FALSE(exists("$KRVEL.$B2"));
  EXPECT_EQ(read_file("target"), "kept");
  EXPECT_EQ(read_file("other-name"), "saved");
}

TEST_F(ScreenCommands, AFifoInTheFilesPlaceHoldsNothing) {
  // Nobody holds the other end, so a plain blocking open would wait here, for a reader in SC1 or
  // for a writer in RC1.
  ASSERT_EQ(mkfifo(path("$KRVEL.$B1").c_str(), 0600), 0);
  set_display(patterned());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(korvel({"SC1"}).exit_status, 0);
  EXPECT_EQ(korvel({"RC1"}).exit_status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(cells_of(display()), cells_of(patterned()));
}

}  // namespace
}  // namespace korvel::testing
