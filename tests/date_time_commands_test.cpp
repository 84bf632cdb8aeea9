// SDA and STI at fixed moments of the real clock interface, with the system clock
// set by faketime, in the local time of TZ. faketime reaches a program through the
// dynamic loader, which the static korvel does not have: those calls run korvel's
// code linked dynamically, and the real binary is shown to read the same clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "support/program.h"

namespace korvel::testing {
namespace {

class DateTimeCommands : public ::testing::Test, public ProgramFixture {
 protected:
  void SetUp() override {
    for (const char* library : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/faketime/libfaketime.so.1"}) {
      if (std::ifstream(library)) library_ = library;
    }
    if (library_.empty()) GTEST_SKIP() << "faketime is not installed";
    set_env("LD_PRELOAD", library_);
    set_env("FAKETIME_FMT", "%s");
    // The sanitizer runtime would refuse a library loaded before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    set_env("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
  }

  // Runs one command with the clock stopped at `epoch` seconds, in zone `tz`.
  void at(long long epoch, const char* tz, const std::string& command) {
    set_env("FAKETIME", std::to_string(epoch));
    set_env("TZ", tz);
    set_display(DisplayState::fresh());
    const ProgramResult r = run(KORVEL_PRELOADABLE_BINARY, {command});
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }

  std::string library_;
};

TEST(DateTimeOfTheRealBinary, IsTheSystemClockInTheLocalTime) {
  ProgramFixture fixture;
  fixture.set_env("TZ", "JST-9");
  // Read before and after the call: the two agree unless the day or the second
  // turned meanwhile, and then the next try is taken.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The time nine hours east of UTC, as JST-9 gives it.
    const auto text = [] {
      const std::time_t east = std::time(nullptr) + 9 * 3600;
      std::tm local{};
      gmtime_r(&east, &local);
      char buffer[32];
      std::strftime(buffer, sizeof buffer, "%m/%d/%y %H:%M:%S", &local);
      return std::string(buffer);
    };
    const std::string before = text();
    fixture.korvel({"SDA(1,1,0,7)"});
    fixture.korvel({"STI(10,1,0,7)"});
    const std::string after = text();
    if (before != after) continue;
    EXPECT_EQ(fixture.trimmed_row(1), before);
    return;
  }
  ADD_FAILURE() << "the clock never stood still for a second";
}

TEST_F(DateTimeCommands, TheDateAndTimeInTheirFormats) {
  struct Case {
    long long epoch;  // seconds since 1970 in UTC
    const char* tz;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {631530303, "UTC0", "01/05/90", "09:05:03"},   // 5 January 1990, 9:05:03
      {946684799, "UTC0", "12/31/99", "23:59:59"},   // 31 December 1999, 23:59:59
      {951868800, "UTC0", "03/01/00", "00:00:00"},   // 1 March 2000, midnight
      {1104537600, "UTC0", "01/01/05", "00:00:00"},  // 2005
      // The local time of TZ: the last second of 1999 in UTC is the next morning
      // nine hours east, and the evening before five hours west.
      {946684799, "JST-9", "01/01/00", "08:59:59"},
      {946684799, "EST5", "12/31/99", "18:59:59"},
  };
  for (const Case& c : cases) {
    at(c.epoch, c.tz, "SDA(05,16,04,15)");
    EXPECT_EQ(row_text(16).substr(4, 8), c.date) << c.epoch << " " << c.tz;
    EXPECT_EQ(display().video_cells[(15 * 80 + 4) * 2 + 1], 0x4F);
    EXPECT_EQ(display().cursor_column, 13);
    at(c.epoch, c.tz, "STI(1,2,0,14)");
    EXPECT_EQ(trimmed_row(2), c.time) << c.epoch << " " << c.tz;
  }
}

TEST_F(DateTimeCommands, WrapsAtTheEndOfTheRow) {
  at(631530303, "UTC0", "SDA(75,10,0,7)");
  EXPECT_EQ(row_text(10).substr(74), "01/05/");
  EXPECT_EQ(trimmed_row(11), "90");
}

TEST_F(DateTimeCommands, BadListsWriteTheirMessages) {
  at(631530303, "UTC0", "SDA(5,16,4)");
  EXPECT_EQ(trimmed_row(1), "Invalid SDA Parameters");
  at(631530303, "UTC0", "STI(5,16,4,15,1)");
  EXPECT_EQ(trimmed_row(1), "Invalid STI Parameters");
  at(631530303, "UTC0", "STI 5,16,4,15");
  EXPECT_EQ(trimmed_row(1), "Invalid Parameter");
  EXPECT_EQ(trimmed_row(2), "Invalid STI Parameters");
}

}  // namespace
}  // namespace korvel::testing
