// The system's sound output: the default ALSA playback device, reached through the
// tone helper (korvel-tone), a separate program that korvel starts only when a tone
// is played, so that korvel links no shared library and no call that stays silent
// pays for sound. Without the helper, or when it opens no device, every open fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace korvel {

class SoundOutput {
 public:
  SoundOutput() = default;
  ~SoundOutput() { close(); }
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Opens the default playback device for signed 16-bit mono samples at
  // `sample_rate`; false when the helper is missing or no device opens. Never waits
  // for a device that is busy.
  bool open(unsigned sample_rate);
  bool is_open() const { return helper_ != -1; }
  // Plays the samples and returns once they have been heard; false on a failure.
  // An end signal cuts the playing short.
  bool play(std::span<const std::int16_t> samples);
  void close();

 private:
  // Waits for the helper to end, stopping it when an end signal arrives; true when
  // it ended by itself with success.
  bool reap_helper();

  int socket_ = -1;  // samples to the helper, its answer back
  pid_t helper_ = -1;
};

// Where the tone helper is for the program at `program_path`: beside it, as in a
// build tree, else in its installed place relative to the program's directory.
// Empty when it is in neither.
std::string tone_helper_path(const std::string& program_path);

}  // namespace korvel
