// The control commands in the real binary: the cursor and Ctrl-Break checking that
// outlast the call, the real length of WAI and the tones of SO on a sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "support/program.h"

namespace korvel::testing {
namespace {

class ControlCommands : public ::testing::Test, public ProgramFixture {
 protected:
  // Runs korvel and gives how long the call took.
  std::chrono::milliseconds timed(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult r = korvel(args);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
};

TEST_F(ControlCommands, TheHiddenCursorOutlastsTheCall) {
  korvel({"COFF"});
  EXPECT_FALSE(display().cursor_visible());
  korvel({"CON(5)"});
  EXPECT_TRUE(display().cursor_visible());
  korvel({"COFF", "and", "text"});
  EXPECT_FALSE(display().cursor_visible());
  // Any other run that ends normally shows it again.
  korvel({"NOSUCH"});
  EXPECT_TRUE(display().cursor_visible());

  script("COFF\nNOSUCH\nWAI(0)\n");
  EXPECT_FALSE(display().cursor_visible());
  script("COFF\nWAI(0)\nCON\nWAI(0)\n");
  EXPECT_TRUE(display().cursor_visible());
}

TEST_F(ControlCommands, BreakCheckingOutlastsTheCall) {
  korvel({"DC"});
  EXPECT_NE(korvel_screen({"info"}).out.find("break-check off\n"), std::string::npos);
  korvel({"DC"});
  EXPECT_FALSE(display().break_check);
  korvel({"EC"});
  EXPECT_NE(korvel_screen({"info"}).out.find("break-check on\n"), std::string::npos);
}

TEST_F(ControlCommands, WaitLastsItsSeconds) {
  EXPECT_LT(timed({"WAI(0)"}), std::chrono::milliseconds(500));
  EXPECT_LT(timed({"WAI(-5)"}), std::chrono::milliseconds(500));
  EXPECT_LT(timed({"WAI(x)"}), std::chrono::milliseconds(500));
  EXPECT_EQ(trimmed_row(1), "Invalid WAI Parameters");
  const auto one = timed({"WAI(1)"});
  EXPECT_GE(one, std::chrono::milliseconds(1000));
  EXPECT_LT(one, std::chrono::milliseconds(2500));
}

TEST_F(ControlCommands, WaitDoesNotHoldTheDisplay) {
  // A second call on the same display runs and ends while the first one waits, and
  // what it did is kept when the waiting call ends.
  write_file("wait.sh", "'" KORVEL_BINARY "' 'WAI(1)' & sleep 0.3; '" KORVEL_BINARY
                        "' DC; kill -0 $! && echo waiting > state.txt; wait\n");
  const ProgramResult r = korvel({"DOS(sh wait.sh)"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file("state.txt"), "waiting\n");
  EXPECT_FALSE(display().break_check);
}

TEST_F(ControlCommands, TonesPlayOnTheSoundOutput) {
  // The tone helper, when it was built, with ALSA's default device writing what it
  // plays to a file.
  const std::string raw = directory() + "/tones.raw";
  const std::string tone_helper = std::string(KORVEL_BINARY).substr(0, std::string(KORVEL_BINARY).rfind('/')) + "/korvel-tone";
  write_file("asound.conf", "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" + raw +
                                "\"\n  format \"raw\"\n}\n");
  set_env("ALSA_CONFIG_PATH", directory() + "/asound.conf");
  set_env("KORVEL_SOUND", "tone");
  const auto elapsed = timed({"SO"});
  EXPECT_GE(elapsed, std::chrono::milliseconds(60));
  const std::string samples = read_file("tones.raw");
  if (samples.empty() && !std::ifstream(tone_helper)) GTEST_SKIP() << "no tone helper built here";
  // 60 ms of 16-bit mono samples at 48000 Hz, starting with the 1000 Hz tone: 24
  // samples up, 24 down.
  ASSERT_EQ(samples.size(), 48000 * 60 / 1000 * 2);
  const auto sample = [&](std::size_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(samples[2 * i]) |
                                     static_cast<std::uint8_t>(samples[2 * i + 1]) << 8);
  };
  EXPECT_GT(sample(0), 0);
  EXPECT_GT(sample(23), 0);
  EXPECT_LT(sample(24), 0);
  EXPECT_LT(sample(47), 0);
  EXPECT_GT(sample(48), 0);
  EXPECT_EQ(korvel({"SO"}).err, "");
}

TEST_F(ControlCommands, ToneModeWithoutADeviceOrHelperStaysQuietOnStandardError) {
  write_file("asound.conf", "pcm.!default { type hw card 99 }\n");
  set_env("ALSA_CONFIG_PATH", directory() + "/asound.conf");
  set_env("KORVEL_SOUND", "tone");
  // korvel on its own, away from its helper, and beside it with no device.
  const std::string alone = directory() + "/korvel";
  ASSERT_EQ(std::system(("cp '" KORVEL_BINARY "' '" + alone + "'").c_str()), 0);
  for (const std::string& program : {std::string(KORVEL_BINARY), alone}) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult r = run(program, {"SO"});
    EXPECT_EQ(r.exit_status, 0) << program;
    EXPECT_EQ(r.err, "") << program;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60)) << program;
  }
}

}  // namespace
}  // namespace korvel::testing
