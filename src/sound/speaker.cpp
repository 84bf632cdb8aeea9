// The speaker; see speaker.h. In tone mode the tones of a run are gathered while
// the speaker is on and played when it goes off: the playing takes the run's time,
// so the wait between the tones is the sound itself.
#include "sound/speaker.h"

#include <chrono>
#include <cstdlib>
#include <strings.h>

#include "system/signals.h"

namespace korvel {

SoundMode sound_mode_from(const char* value) {
  if (value == nullptr) return SoundMode::bell;
  if (strcasecmp(value, "tone") == 0) return SoundMode::tone;
  if (strcasecmp(value, "off") == 0) return SoundMode::off;
  return SoundMode::bell;
}

SoundMode Speaker::mode() {
  if (!mode_known_) {
    mode_ = sound_mode_from(std::getenv("KORVEL_SOUND"));
    mode_known_ = true;
  }
  return mode_;
}

bool Speaker::start(std::uint16_t hertz) {
  hertz_ = hertz;
  if (on_) return false;
  on_ = true;
  tones_.clear();
  playing_ = mode() == SoundMode::tone && output_.open(kSoundSampleRate);
  run_start_ = std::chrono::steady_clock::now();
  return mode() == SoundMode::bell || (mode() == SoundMode::tone && !playing_);
}

bool Speaker::hold(std::uint32_t milliseconds) {
  if (!on_) return false;
  if (!tones_.empty() && tones_.back().hertz == hertz_) {
    tones_.back().milliseconds += milliseconds;
  } else {
    tones_.push_back({hertz_, milliseconds});
  }
  return playing_;
}

void Speaker::stop() {
  if (!on_) return;
  on_ = false;
  if (!playing_) return;
  playing_ = false;
  output_.play(tone_samples(tones_));
  output_.close();
  // The run lasts as long as its tones, also on a device that takes the samples
  // faster than it could play them, or that failed.
  std::uint64_t milliseconds = 0;
  for (const Tone& tone : tones_) milliseconds += tone.milliseconds;
  sleep_until_signalled(run_start_ + std::chrono::milliseconds(milliseconds));
}

}  // namespace korvel
