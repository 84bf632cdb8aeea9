// What the session's output path costs in memory, without a pseudo-terminal: each
// kind of output (ASCII, colour-heavy text, box drawing, the recordings of
// full-screen programs) read as the session reads it, in pieces of a
// pseudo-terminal's read through the mark scanner into the emulator, the display
// painted as often as a flood is painted. Bytes per second is the figure.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "emulator/screen_emulator.h"
#include "output_floods.h"
#include "session/mark_scanner.h"
#include "terminal/painter.h"

namespace {

constexpr long kAmount = 2L * 1000 * 1000;
// A pseudo-terminal hands over at most this much in one read.
constexpr std::size_t kRead = 4095;
// Painted this often: about every 10 ms of a flood.
constexpr std::size_t kPaintEvery = 256 * 1024;

class Emulated : public korvel::MarkScanner::Sink {
 public:
  explicit Emulated(korvel::ScreenEmulator& emulator) : emulator_(emulator) {}
  void text(std::string_view bytes) override { emulator_.write(bytes); }
  void mark(std::string_view, std::string_view) override {}

 private:
  korvel::ScreenEmulator& emulator_;
};

// The bytes as the inside's terminal passes them on: each newline after a
// carriage return.
std::string as_written(const std::string& bytes) {
  std::string out;
  for (char byte : bytes) {
    if (byte == '\n') out += '\r';
    out += byte;
  }
  return out;
}

void flood(benchmark::State& state, const bench::Flood& flood) {
  const std::string bytes = as_written(flood.bytes);
  korvel::PaintStyle style;
  style.capabilities = korvel::TerminalCapabilities{};
  for (auto _ : state) {
    korvel::ScreenEmulator emulator(true);
    korvel::MarkScanner scanner;
    Emulated sink(emulator);
    korvel::Painter painter(style);
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += kRead) {
      scanner.feed(std::string_view(bytes).substr(at, kRead), sink);
      emulator.answers().clear();
      if (at % kPaintEvery < kRead) {
        out.clear();
        painter.paint(emulator.display(), korvel::kScreenColumns, korvel::kScreenRows, out);
        emulator.clear_changed();
      }
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(flood, ASCII, bench::ascii_flood(kAmount))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(flood, ColourHeavy, bench::colour_flood(kAmount))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(flood, BoxDrawing, bench::box_flood(kAmount))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(flood, Recordings, bench::recordings_flood(KORVEL_SOURCE_DIR "/tests/data/recordings", kAmount))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
