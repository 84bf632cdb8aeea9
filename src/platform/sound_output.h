// The system's sound output: the default ALSA playback device, loaded only when a
// tone is played, so that no call that stays silent pays for it. Built without the
// ALSA headers, there is no sound output and every open fails.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

class SoundOutput {
 public:
  SoundOutput() = default;
  ~SoundOutput() { close(); }
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Opens the default playback device for signed 16-bit mono samples at
  // `sample_rate`; false when the library is missing or no device opens. Never waits
  // for a device that is busy.
  bool open(unsigned sample_rate);
  bool is_open() const { return device_ != nullptr; }
  // Plays the samples and returns once they have been heard; false on a failure.
  bool play(std::span<const std::int16_t> samples);
  void close();

 private:
  void* device_ = nullptr;
};

}  // namespace korvel
