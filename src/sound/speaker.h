// The PC speaker: switched on at a frequency and off again. What it sounds is
// chosen by KORVEL_SOUND: "bell" (the default) rings the terminal bell once for a
// run of tones, "tone" plays the tones themselves on the system's sound output
// (the bell where no sound device opens), "off" keeps silent.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "sound/sound_output.h"
#include "sound/sound_synthesis.h"

namespace korvel {

enum class SoundMode { bell, tone, off };

// The mode a KORVEL_SOUND value names; unset or unknown values give the bell.
SoundMode sound_mode_from(const char* value);

class Speaker {
 public:
  // The mode is read from the environment at the first tone, unless set before.
  void set_mode(SoundMode mode) {
    mode_ = mode;
    mode_known_ = true;
  }

  bool on() const { return on_; }

  // Switches the speaker on at `hertz`, or changes its frequency while it sounds.
  // True when this begins a run of tones that the terminal bell stands for.
  bool start(std::uint16_t hertz);
  // The speaker sounds on for `milliseconds`. True when the time passes in the
  // playing of the tones (the caller then does not sleep); false when the caller
  // must wait it out itself.
  bool hold(std::uint32_t milliseconds);
  // Switches the speaker off, ending the run: played tones are heard to their end.
  void stop();

  // The tones of the current or the last run, in order.
  const std::vector<Tone>& tones() const { return tones_; }

 private:
  SoundMode mode();

  SoundMode mode_ = SoundMode::bell;
  bool mode_known_ = false;
  bool on_ = false;
  bool playing_ = false;  // this run goes to the sound output
  std::uint16_t hertz_ = 0;
  std::chrono::steady_clock::time_point run_start_;
  std::vector<Tone> tones_;
  SoundOutput output_;
};

}  // namespace korvel
