// sound_rig.h: a sound system on a mixer pulled by hand and the fake clock;
// Pump plays the output in 60 ms steps and services the music as the sound
// timer's message would.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "sound/dsound_system.h"

namespace sound_test {

class SoundRig {
 public:
  static constexpr int kStepMs = 60;
  static constexpr int kStepFrames = 44100 * kStepMs / 1000;

  SoundRig() {
    ds.UseDevice(platform::OpenManualAudioDevice());
    ds.Init(0, nullptr, 0, 100, 2, 2, 44100, 16);
  }

  // Pulls one step of output (appended to `out` when given), advances the clock
  // and services the handle.
  void Step(SoundHandle music, std::vector<int16_t>* out = nullptr) {
    std::vector<int16_t> block(kStepFrames * 2);
    ds.device()->Pull(block.data(), kStepFrames);
    if (out) out->insert(out->end(), block.begin(), block.end());
    clock->Advance(kStepMs);
    ds.Update(music);
  }
  // Steps until the handle stops playing or `max_ms` have passed; the steps run.
  int PumpWhilePlaying(SoundHandle music, int max_ms, std::vector<int16_t>* out = nullptr) {
    int steps = 0;
    while (ds.IsPlaying(music) && steps * kStepMs < max_ms) {
      Step(music, out);
      ++steps;
    }
    return steps;
  }
  // A stream of the file, prepared; its handle.
  SoundHandle Stream(const char* path) {
    const int index = ds.CreateStream(path);
    return ds.PrepareBuffer(index);
  }

  platform::ScopedFakeClock clock{1000};
  DSoundSystem ds;
};

}  // namespace sound_test
