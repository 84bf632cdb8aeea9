// CON, COFF, DC, EC, SO and WAI: the cursor and break switches as the display and
// the terminal see them, the alarm's tones and the wait's seconds.
#include "commands/control_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "commands/command_test_fixture.h"
#include "console/pc_console.h"
#include "sound/sound_synthesis.h"

namespace korvel {
namespace {

// Counts how often the console lets go of the display and takes it back.
class CountingHost : public DisplayHost {
 public:
  // Only a release while the display is held counts, so repeated releases without a reacquire
  // between them add up to one.
  void release() override {
    if (held) ++releases;
    held = false;
  }
  void reacquire() override { held = true; }
  void set_interrupt_keys(bool on) override { interrupt_keys.push_back(on); }

  bool held = true;
  int releases = 0;
  std::vector<bool> interrupt_keys;
};

// The console with its pauses counted instead of slept, so that long waits can be
// checked for their length.
class CountedDelays : public PcConsole {
 public:
  explicit CountedDelays(Display& display) : PcConsole(display, nullptr, nullptr) {}
  // Takes the same 16-bit count as the real pause, so a long wait has to arrive as several calls.
  void delay_ms(std::uint16_t milliseconds) override {
    ++calls;
    total_ms += milliseconds;
  }
  long calls = 0;
  // Needs more than 32 bits: the longest case adds up to 5,000,000,000.
  long long total_ms = 0;
};

TEST(ControlCommands, CursorOnAndOffIgnoreTrailingText) {
  Display display;
  PcConsole console(display, nullptr, nullptr);
  RunState run(console);
  run.command_line = "COFF(5) and more";
  run_coff(run);
  EXPECT_FALSE(display.state().cursor_visible());
  EXPECT_FALSE(run.cursor_on);
  run.command_line = "CON(5)";
  run_con(run);
  EXPECT_TRUE(display.state().cursor_visible());
  EXPECT_EQ(display.state().cursor_start, 0x06);
  EXPECT_EQ(display.state().cursor_end, 0x07);
  EXPECT_TRUE(run.cursor_on);

  display.state().video_mode = 7;
  run_con(run);
  EXPECT_EQ(display.state().cursor_start, 0x0C);
  EXPECT_EQ(display.state().cursor_end, 0x0D);
}

TEST(ControlCommands, BreakCheckingInTheDisplayAndOnTheTerminal) {
  Display display;
  CountingHost host;
  PcConsole console(display, &host, nullptr);
  RunState run(console);
  run_dc(run);
  EXPECT_FALSE(display.state().break_check);
  run_dc(run);
  EXPECT_FALSE(display.state().break_check);
  run_ec(run);
  EXPECT_TRUE(display.state().break_check);
  // The second DC changes nothing in the display but still reaches the host, hence three entries.
  EXPECT_EQ(host.interrupt_keys, (std::vector<bool>{false, false, true}));
}

TEST(ControlCommands, TheChirpIsSixTonesOfTenMilliseconds) {
  Display display;
  CountingHost host;
  PcConsole console(display, &host, nullptr);
  console.speaker().set_mode(SoundMode::bell);
  RunState run(console);
  const auto start = std::chrono::steady_clock::now();
  sound_alarm(run);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  // Steps of 90 from 1000 end at 1450, since the next, 1540, would pass the 1500 limit.
  const std::vector<Tone> chirp = {{1000, 10}, {1090, 10}, {1180, 10}, {1270, 10}, {1360, 10}, {1450, 10}};
  EXPECT_EQ(console.speaker().tones(), chirp);
  EXPECT_FALSE(console.speaker().on());
  EXPECT_GE(elapsed, std::chrono::milliseconds(60));
  // One bell for the whole run of tones, and the display let go once around it.
  EXPECT_EQ(display.bells_since_paint(), 1);
  EXPECT_EQ(host.releases, 1);
  EXPECT_TRUE(host.held);

  // With sound off the tones are still recorded, but no bell reaches the display.
  Display quiet;
  PcConsole silent(quiet, nullptr, nullptr);
  silent.speaker().set_mode(SoundMode::off);
  RunState silent_run(silent);
  sound_alarm(silent_run);
  EXPECT_EQ(silent.speaker().tones(), chirp);
  EXPECT_EQ(quiet.bells_since_paint(), 0);
}

TEST(ControlCommands, TheChirpsSampleStream) {
  const std::vector<Tone> chirp = {{1000, 10}, {1090, 10}, {1180, 10}, {1270, 10}, {1360, 10}, {1450, 10}};
  constexpr unsigned rate = 48000;
  const std::vector<std::int16_t> samples = tone_samples(chirp, rate);
  ASSERT_EQ(samples.size(), rate * 60 / 1000);
  // Each 10 ms holds a square wave of its tone: two flips of the wave a period, so
  // 2 * f / 100 flips in its 480 samples, give or take the one at its edge.
  const std::size_t per_tone = rate / 100;
  for (std::size_t t = 0; t < chirp.size(); ++t) {
    int flips = 0;
    // Starts one sample into the tone, so a flip on the border with the tone before is not
    // counted.
    for (std::size_t i = t * per_tone + 1; i < (t + 1) * per_tone; ++i) {
      EXPECT_EQ(std::abs(samples[i]), std::abs(samples[0]));
      if ((samples[i] > 0) != (samples[i - 1] > 0)) ++flips;
    }
    // 1000 Hz gives 20 flips; 1090 Hz gives 21.8, cut to 21, which the tolerance of one covers.
    const int expected = 2 * chirp[t].hertz / 100;
    EXPECT_NEAR(flips, expected, 1) << chirp[t].hertz << " Hz";
  }
}

TEST(ControlCommands, WaitCountsWholeSecondsInChunks) {
  struct Case {
    const char* command;
    long long milliseconds;
  };
  // 66 seconds exceed one 60000 ms chunk and wait as 60000 and then 6000; negative counts wait 0.
  const Case cases[] = {
      {"WAI(0)", 0},        {"WAI(2)", 2000},           {"WAI( 3)", 3000},         {"WAI(66)", 66000},
      {"WAI($A)", 10000},   {"WAI(-5)", 0},             {"WAI(-2147483647)", 0},
      // Beyond 32 bits of milliseconds: the whole count still waits.
      {"WAI(5000000)", 5000000000LL},
  };
  for (const Case& c : cases) {
    Display display;
    CountedDelays console(display);
    RunState run(console);
    run.command_line = c.command;
    wait_seconds(run);
    EXPECT_EQ(console.total_ms, c.milliseconds) << c.command;
    EXPECT_EQ(row_text(display, 1, 1, 7), "       ") << c.command;
  }
}

TEST(ControlCommands, WaitRefusesWhatIsNotAWholeNumber) {
  for (const char* command : {"WAI()", "WAI(1.5)", "WAI(3 )", "WAI(x)", "WAI", "WAI 5", "WAI(5", "WAI 5)"}) {
    Display display;
    CountedDelays console(display);
    RunState run(console);
    display.go_to(10, 4);
    console.console_set_background(2);
    run.command_line = command;
    wait_seconds(run);
    // A refused command must not pause at all, not even for 0 ms.
    EXPECT_EQ(console.calls, 0) << command;
    EXPECT_EQ(row_text(display, 4, 10, 22), "Invalid WAI Parameters") << command;
    EXPECT_EQ(display.attribute_at(10, 4), 0x07) << command;
    EXPECT_EQ(console.text_attribute(), 0x07) << command;
    // The message is 22 characters long, so from column 10 the cursor ends at 32.
    EXPECT_EQ(display.state().cursor_column, 32) << command;
  }
}

}  // namespace
}  // namespace korvel
