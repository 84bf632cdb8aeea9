// A lease taken for marks only, as korvel-screen takes it: letting go writes
// nothing back, finishing writes the display back, and outside a session neither
// the release nor a repaint reaches a terminal. A lease with no terminal, as
// korvel-session takes it, tells a lock held elsewhere from a file it refuses.
#include "machine/display_lease.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "display_file/display_file.h"
#include "support/temporary_directory.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

class DisplayLeaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temporary_directory("korvel-lease");
    path_ = dir_ + "/display";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::uint8_t first_cell() const {
    DisplayFile file(path_);
    DisplayState state;
    file.lock_and_read(state);
    return state.video_cells[0];
  }

  std::string dir_;
  std::string path_;
};

TEST_F(DisplayLeaseTest, LettingGoWritesNothingBack) {
  DisplayFile file(path_);
  Display display;
  Terminal terminal(-1);
  DisplayLease lease(file, display);
  lease.attach_for_marks(&terminal);
  ASSERT_TRUE(lease.begin()) << lease.error();
  EXPECT_FALSE(lease.in_session());
  display.state().video_cells[0] = 'x';
  lease.let_go();
  lease.mark_repaint();
  EXPECT_EQ(first_cell(), DisplayState::fresh().video_cells[0]);
}

TEST_F(DisplayLeaseTest, FinishingWritesTheDisplayBack) {
  DisplayFile file(path_);
  Display display;
  Terminal terminal(-1);
  DisplayLease lease(file, display);
  lease.attach_for_marks(&terminal);
  ASSERT_TRUE(lease.begin()) << lease.error();
  display.state().video_cells[0] = 'x';
  EXPECT_TRUE(lease.finish()) << lease.error();
  EXPECT_EQ(first_cell(), 'x');
}

TEST_F(DisplayLeaseTest, WithoutATerminalTellsABusyLockFromARefusal) {
  const struct {
    const char* name;
    bool held_elsewhere;
    bool not_a_display;
    bool taken, busy, error;
  } cases[] = {
      {"a free display", false, false, true, false, false},
      {"a lock held elsewhere past the bound", true, false, false, true, false},
      {"a file that holds something else", false, true, false, false, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(path_);
    if (c.not_a_display) std::ofstream(path_) << "someone's notes\n";
    DisplayFile elsewhere(path_);
    DisplayState ignored;
    if (c.held_elsewhere) {
      ASSERT_EQ(elsewhere.lock_and_read(ignored), DisplayFile::Taken::kRead);
    }
    DisplayFile file(path_);
    file.set_lock_bound(std::chrono::milliseconds(0));
    Display display;
    DisplayLease lease(file, display);
    EXPECT_EQ(lease.begin(), c.taken) << c.name;
    EXPECT_EQ(lease.busy(), c.busy) << c.name;
    EXPECT_EQ(!lease.error().empty(), c.error) << c.name;
    elsewhere.unlock();
    if (c.not_a_display) continue;
    // Taken again once the lock is free, and written back at the finish.
    if (!c.taken) {
      ASSERT_TRUE(lease.begin()) << c.name;
    }
    EXPECT_FALSE(lease.busy()) << c.name;
    display.state().video_cells[0] = 's';
    EXPECT_TRUE(lease.finish()) << c.name << ": " << lease.error();
    EXPECT_EQ(first_cell(), 's') << c.name;
  }
}

}  // namespace
}  // namespace korvel
