// The speaker's tones as sound samples: each tone a square wave at its frequency
// for its length, one after the other with no gap, as the PC speaker sounds them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

struct Tone {
  std::uint16_t hertz;
  std::uint32_t milliseconds;
  bool operator==(const Tone&) const = default;
};

inline constexpr unsigned kSoundSampleRate = 48000;

// Signed 16-bit mono samples at `sample_rate`. The wave's phase runs on from one
// tone into the next, so a change of frequency does not click. A tone of 0 Hz is
// silence for its length.
std::vector<std::int16_t> tone_samples(std::span<const Tone> tones, unsigned sample_rate = kSoundSampleRate);

}  // namespace korvel
