// korvel-tone: plays korvel's tones on the default ALSA playback device, so that
// korvel itself links no shared library. korvel starts it with the sample rate as
// its one argument and a socket as its standard input and output. It answers one
// byte once the device is open, or ends without a word when none opens; it then
// plays the signed 16-bit mono samples that arrive until its input ends, and ends
// once they have been heard. ALSA's own messages are silenced: they would land on
// the terminal in the middle of the screen.
#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "system/standard_descriptors.h"

namespace {

// How far the device may run behind the samples handed to it.
constexpr unsigned kLatencyMicroseconds = 50000;
constexpr char kReady = 'R';

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

bool read_rate(const char* text, unsigned& rate) {
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1000 || value > 384000) return false;
  rate = static_cast<unsigned>(value);
  return true;
}

snd_pcm_t* open_device(unsigned rate) {
  snd_pcm_t* device = nullptr;
  // Opened without waiting, so that a busy device gives the bell at once.
  if (snd_pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (snd_pcm_set_params(device, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1,
                         kLatencyMicroseconds) < 0 ||
      snd_pcm_nonblock(device, 0) < 0) {
    snd_pcm_close(device);
    return nullptr;
  }
  return device;
}

bool play(snd_pcm_t* device, const std::int16_t* samples, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    snd_pcm_sframes_t n = snd_pcm_writei(device, samples + done, count - done);
    if (n < 0) n = snd_pcm_recover(device, static_cast<int>(n), 1);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Plays what arrives on standard input until it ends. A sample split between two
// reads is kept for the next.
bool play_input(snd_pcm_t* device) {
  std::int16_t samples[4096];
  char* const bytes = reinterpret_cast<char*>(samples);
  std::size_t held = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, bytes + held, sizeof samples - held);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    held += static_cast<std::size_t>(n);
    const std::size_t whole = held / sizeof(std::int16_t);
    if (!play(device, samples, whole)) return false;
    held -= whole * sizeof(std::int16_t);
    std::memmove(bytes, bytes + whole * sizeof(std::int16_t), held);
  }
}

}  // namespace

int main(int argc, char** argv) {
  korvel::open_closed_standard_descriptors();
  unsigned rate = 0;
  if (argc != 2 || !read_rate(argv[1], rate)) return 2;
  snd_lib_error_set_handler(ignore_alsa_error);
  snd_pcm_t* device = open_device(rate);
  if (device == nullptr) return 1;
  bool played = write(STDOUT_FILENO, &kReady, 1) == 1 && play_input(device);
  if (played) played = snd_pcm_drain(device) >= 0;
  snd_pcm_close(device);
  snd_config_update_free_global();
  return played ? 0 : 1;
}
