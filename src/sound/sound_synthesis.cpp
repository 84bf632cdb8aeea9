// Square waves for the speaker's tones; see sound_synthesis.h.
#include "sound/sound_synthesis.h"

namespace korvel {
namespace {

// A quarter of full scale: clearly heard, never harsh.
constexpr std::int16_t kAmplitude = 8192;

}  // namespace

std::vector<std::int16_t> tone_samples(std::span<const Tone> tones, unsigned sample_rate) {
  std::uint64_t total_ms = 0;
  for (const Tone& tone : tones) total_ms += tone.milliseconds;
  std::vector<std::int16_t> samples;
  samples.reserve(total_ms * sample_rate / 1000);

  // The phase counts half periods in units of 1/sample_rate: it advances by twice
  // the frequency each sample, and each whole sample_rate it passes flips the wave.
  std::uint64_t phase = 0;
  std::uint64_t written = 0;
  std::uint64_t elapsed_ms = 0;
  for (const Tone& tone : tones) {
    elapsed_ms += tone.milliseconds;
    // Tone ends are placed on the running total, so lengths never drift.
    const std::uint64_t end = elapsed_ms * sample_rate / 1000;
    for (; written < end; ++written) {
      if (tone.hertz == 0) {
        samples.push_back(0);
        continue;
      }
      const bool high = (phase / sample_rate) % 2 == 0;
      samples.push_back(high ? kAmplitude : static_cast<std::int16_t>(-kAmplitude));
      phase += 2 * std::uint64_t{tone.hertz};
    }
  }
  return samples;
}

}  // namespace korvel
