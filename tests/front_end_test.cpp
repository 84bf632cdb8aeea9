// The front end as a user meets it: the real korvel binary on a display file.
#include <gtest/gtest.h>

#include "support/program.h"

namespace korvel::testing {
namespace {

class FrontEnd : public ::testing::Test, public ProgramFixture {};

TEST_F(FrontEnd, NoArgumentsShowsTheCursorAndExitsZero) {
  const ProgramResult r = korvel({});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(display().cursor_visible());
  EXPECT_EQ(display().cursor_column, 1);
}

}  // namespace
}  // namespace korvel::testing
