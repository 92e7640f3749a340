// audio_sdl.cpp: the system audio output: SDL's callback pulls the mixer.
#include <atomic>

#include <SDL.h>

#include "platform/audio.h"

namespace platform {

namespace {

// Plays the mixer's output through a callback that SDL runs on its own audio thread. Open must
// succeed first: it starts the subsystem, opens the device paused, then lets it run. From then on
// the two threads share the mixer and the atomic count of frames served, and Pull has nothing to
// do.
class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override {
    // Closing waits for a running callback to finish, so it must come before the object and the
    // subsystem go.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants something else.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // Set while the device is still paused, so the first callback already finds it on.
    Mixer().DeferStarts(true);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool IsRealtime() const override { return true; }
  void Pull(int16_t*, int) override {}
  uint64_t FramesServed() const override { return served_.load(); }

 private:
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // A frame is two 16-bit samples, 4 bytes: 4096 bytes make 1024 frames.
    const int frames = len / 4;
    self->Mixer().Mix(reinterpret_cast<int16_t*>(stream), frames);
    self->served_ += static_cast<uint64_t>(frames);
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::atomic<uint64_t> served_{0};
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSystemAudioDevice() {
  auto device = std::make_unique<SdlAudioDevice>();
  if (!device->Open()) return nullptr;
  return device;
}

}  // namespace platform
