// sound_wav.cpp: fuzzes the RIFF/WAVE readers: the whole-file load, the stream
// open and a few refills of the ring it feeds.
#include <cstdint>
#include <cstdio>
#include <string>

#include "sound/sound_data.h"
#include "sound_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = sound_fuzz::WriteInput(".wav", data, size);
  if (path.empty()) return 0;
  {
    SoundData whole;
    whole.LoadWav(path.c_str());
    whole.WriteWavImage();
  }
  {
    DSoundSystem ds;
    sound_fuzz::InitSystem(&ds);
    ds.LoadSound(CHANNEL_VOICE, path.c_str());
    ds.Play(CHANNEL_VOICE);
    sound_fuzz::PumpStream(&ds, path);
  }
  std::remove(path.c_str());
  return 0;
}
