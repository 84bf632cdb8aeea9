// A lease taken for marks only, as korvel-screen takes it: letting go writes
// nothing back, finishing writes the display back, and outside a session neither
// the release nor a repaint reaches a terminal.
#include "machine/display_lease.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "machine/display_file.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

class DisplayLeaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-lease-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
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

}  // namespace
}  // namespace korvel
