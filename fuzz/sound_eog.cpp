// sound_eog.cpp: fuzzes the .eog readers: PzwHeader and bare Ogg, the whole
// decode and the streamed one through a few refills, looping.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/audio.h"
#include "sound/dsound_system.h"
#include "sound/sound_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = "/tmp/quilve_fuzz_eog_" + std::to_string(getpid()) + ".eog";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  {
    SoundData whole;
    whole.LoadOgg(path.c_str());
  }
  {
    DSoundSystem ds;
    ds.UseDevice(platform::OpenManualAudioDevice());
    ds.Init(0, nullptr, 0, 100, 2, 2, 44100, 16);
    const SoundHandle h = ds.PrepareBuffer(ds.CreateStream(path.c_str()));
    ds.PlayLoop(h, 0);
    int16_t out[2 * 2646];
    for (int i = 0; i < 8; ++i) {
      ds.device()->Pull(out, 2646);
      ds.Update(h);
    }
  }
  std::remove(path.c_str());
  return 0;
}
