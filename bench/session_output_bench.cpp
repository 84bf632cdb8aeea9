// What the session's output path costs in memory, without a pseudo-terminal: each
// kind of output (ASCII, colour-heavy text, box drawing, the recordings of
// full-screen programs) read as the session reads it, in pieces of a
// pseudo-terminal's read into the emulator, up to each mark, the display
// painted as often as a flood is painted. Bytes per second is the figure.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "emulator/screen_emulator.h"
#include "output_floods.h"
#include "terminal/painter.h"

namespace {

constexpr long kAmount = 2L * 1000 * 1000;
// A pseudo-terminal hands over at most this much in one read.
constexpr std::size_t kRead = 4095;
// Painted this often: about every 10 ms of a flood.
constexpr std::size_t kPaintEvery = 256 * 1024;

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
    korvel::Painter painter(style);
    std::string out, mark;
    for (std::size_t at = 0; at < bytes.size(); at += kRead) {
      std::string_view read = std::string_view(bytes).substr(at, kRead);
      while (!read.empty()) emulator.write_to_mark(read, mark);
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
