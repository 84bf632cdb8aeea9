// The session's side of the display file: the session's cells go in with the
// calls' settings kept, the calls' changes come back merged with what the session
// showed meanwhile, a lock held elsewhere defers both, a file that refuses the
// write takes nothing from the session's display, and a file that holds
// something else is left alone along with the session's own display.
#include "session/file_keeper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

class FileKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temporary_directory("korvel-keeper");
    path_ = dir_ + "/display";
    file_.emplace(path_);
    file_->set_lock_bound(std::chrono::milliseconds(0));
  }
  void TearDown() override {
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // What a call does: takes the file's display, changes it, writes it back.
  void call(void (*change)(DisplayState&)) {
    DisplayFile other(path_);
    DisplayState state;
    ASSERT_EQ(other.lock_and_read(state), DisplayFile::Taken::kRead);
    change(state);
    ASSERT_TRUE(other.write_back(state));
    other.unlock();
  }
  DisplayState on_file() {
    DisplayFile other(path_);
    DisplayState state;
    other.lock_and_read(state);
    return state;
  }

  std::string dir_, path_;
  std::optional<DisplayFile> file_;
  ScreenEmulator emulator_{true};
};

TEST_F(FileKeeperTest, WritesTheCellsAndTakesTheCallsChangesBack) {
  FileKeeper keeper(*file_, emulator_.display().state());
  emulator_.write("ab");
  ASSERT_TRUE(keeper.write(emulator_.display().state()));
  EXPECT_EQ(on_file().video_cells[0], 'a');
  call([](DisplayState& state) {
    state.video_cells[2] = 'C';
    state.break_check = false;
  });
  emulator_.write("\rX");  // shown meanwhile, over the call's cell's neighbour
  ASSERT_TRUE(keeper.take_back(emulator_, false));
  const DisplayState& shown = emulator_.display().state();
  EXPECT_EQ(shown.video_cells[0], 'X');
  EXPECT_EQ(shown.video_cells[2], 'C');
  EXPECT_FALSE(shown.break_check);
  EXPECT_TRUE(keeper.dirty());  // the file lacks the X
  ASSERT_TRUE(keeper.write(emulator_.display().state()));
  EXPECT_EQ(on_file().video_cells[0], 'X');
  EXPECT_FALSE(on_file().break_check);
  EXPECT_TRUE(keeper.error().empty()) << keeper.error();
}

TEST_F(FileKeeperTest, ALockHeldElsewhereDefersTheWriteAndTheTakeBack) {
  FileKeeper keeper(*file_, emulator_.display().state());
  DisplayFile elsewhere(path_);
  DisplayState ignored;
  ASSERT_EQ(elsewhere.lock_and_read(ignored), DisplayFile::Taken::kRead);
  emulator_.write("ab");
  EXPECT_FALSE(keeper.write(emulator_.display().state()));
  EXPECT_FALSE(keeper.take_back(emulator_, false));
  elsewhere.unlock();
  EXPECT_EQ(emulator_.display().state().video_cells[0], 'a');
  EXPECT_TRUE(keeper.write(emulator_.display().state()));
  EXPECT_EQ(on_file().video_cells[0], 'a');
}

// The file refuses every write while this lives (a file made immutable, a full
// disk): no file may grow from its start.
class WritesRefused {
 public:
  WritesRefused() {
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit none = before_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~WritesRefused() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_before_);
  }
  WritesRefused(const WritesRefused&) = delete;
  WritesRefused& operator=(const WritesRefused&) = delete;

 private:
  rlimit before_{};
  void (*signal_before_)(int) = nullptr;
};

TEST_F(FileKeeperTest, AWriteTheFileRefusedTakesNothingBackFromTheSessionsDisplay) {
  FileKeeper keeper(*file_, emulator_.display().state());
  emulator_.write("ab");
  ASSERT_TRUE(keeper.write(emulator_.display().state()));
  {
    const WritesRefused refused;
    emulator_.write("\x1b[2J\x1b[HZ");  // the screen cleared, then Z
    EXPECT_TRUE(keeper.write(emulator_.display().state()));
    EXPECT_NE(keeper.error().find("cannot write the display file"), std::string::npos) << keeper.error();
  }
  EXPECT_EQ(on_file().video_cells[0], 'a');
  // A call then writes on the file as it still was.
  call([](DisplayState& state) { state.video_cells[4] = 'C'; });
  ASSERT_TRUE(keeper.take_back(emulator_, false));
  const DisplayState& shown = emulator_.display().state();
  EXPECT_EQ(shown.video_cells[0], 'Z');
  EXPECT_EQ(shown.video_cells[2], ' ');
  EXPECT_EQ(shown.video_cells[4], 'C');
  EXPECT_TRUE(keeper.dirty());
}

TEST_F(FileKeeperTest, AFileThatHoldsSomethingElseIsLeftAloneAndSoIsTheDisplay) {
  FileKeeper keeper(*file_, emulator_.display().state());
  emulator_.display().state().break_check = false;
  std::ofstream(path_) << "someone's notes\n";
  emulator_.write("ab");
  EXPECT_TRUE(keeper.write(emulator_.display().state()));
  EXPECT_FALSE(keeper.error().empty());
  EXPECT_FALSE(keeper.dirty());
  EXPECT_FALSE(emulator_.display().state().break_check);
  EXPECT_EQ(emulator_.display().state().video_cells[0], 'a');
  std::ifstream in(path_);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "someone's notes");
}

}  // namespace
}  // namespace korvel
