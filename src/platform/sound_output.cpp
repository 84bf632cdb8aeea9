// Playing samples through ALSA; see sound_output.h. The library is opened with
// dlopen at the first tone: korvel does not link it, and a system without it simply
// has no sound output. Its own error messages are silenced, since they would land
// on the terminal in the middle of the screen.
#include "platform/sound_output.h"

#if __has_include(<alsa/asoundlib.h>)
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#define KORVEL_HAVE_ALSA 1
#endif

namespace korvel {

#ifdef KORVEL_HAVE_ALSA
namespace {

// How far the device may run behind the samples handed to it.
constexpr unsigned kLatencyMicroseconds = 50000;

struct Alsa {
  decltype(&snd_pcm_open) pcm_open = nullptr;
  decltype(&snd_pcm_set_params) pcm_set_params = nullptr;
  decltype(&snd_pcm_nonblock) pcm_nonblock = nullptr;
  decltype(&snd_pcm_writei) pcm_writei = nullptr;
  decltype(&snd_pcm_recover) pcm_recover = nullptr;
  decltype(&snd_pcm_drain) pcm_drain = nullptr;
  decltype(&snd_pcm_close) pcm_close = nullptr;
  bool loaded = false;
};

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The library's functions, loaded once; null when it is not there.
const Alsa* alsa() {
  static Alsa functions;
  static bool tried = false;
  if (!tried) {
    tried = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    decltype(&snd_lib_error_set_handler) set_error_handler = nullptr;
    functions.loaded = bind(library, "snd_pcm_open", functions.pcm_open) &&
                       bind(library, "snd_pcm_set_params", functions.pcm_set_params) &&
                       bind(library, "snd_pcm_nonblock", functions.pcm_nonblock) &&
                       bind(library, "snd_pcm_writei", functions.pcm_writei) &&
                       bind(library, "snd_pcm_recover", functions.pcm_recover) &&
                       bind(library, "snd_pcm_drain", functions.pcm_drain) &&
                       bind(library, "snd_pcm_close", functions.pcm_close) &&
                       bind(library, "snd_lib_error_set_handler", set_error_handler);
    if (functions.loaded) set_error_handler(ignore_alsa_error);
  }
  return functions.loaded ? &functions : nullptr;
}

snd_pcm_t* pcm(void* device) { return static_cast<snd_pcm_t*>(device); }

}  // namespace

bool SoundOutput::open(unsigned sample_rate) {
  close();
  const Alsa* library = alsa();
  if (library == nullptr) return false;
  snd_pcm_t* device = nullptr;
  if (library->pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  if (library->pcm_set_params(device, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1,
                              kLatencyMicroseconds) < 0 ||
      library->pcm_nonblock(device, 0) < 0) {
    library->pcm_close(device);
    return false;
  }
  device_ = device;
  return true;
}

bool SoundOutput::play(std::span<const std::int16_t> samples) {
  const Alsa* library = alsa();
  if (library == nullptr || device_ == nullptr) return false;
  std::size_t done = 0;
  while (done < samples.size()) {
    snd_pcm_sframes_t n = library->pcm_writei(pcm(device_), samples.data() + done, samples.size() - done);
    if (n < 0) n = library->pcm_recover(pcm(device_), static_cast<int>(n), 1);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return library->pcm_drain(pcm(device_)) >= 0;
}

void SoundOutput::close() {
  if (device_ == nullptr) return;
  alsa()->pcm_close(pcm(device_));
  device_ = nullptr;
}

#else

bool SoundOutput::open(unsigned) { return false; }
bool SoundOutput::play(std::span<const std::int16_t>) { return false; }
void SoundOutput::close() {}

#endif

}  // namespace korvel
