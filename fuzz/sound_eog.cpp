// sound_eog.cpp: fuzzes the .eog readers: PzwHeader and bare Ogg, the whole
// decode and the streamed one through a few refills, looping.
#include <cstdint>
#include <cstdio>
#include <string>

#include "sound/sound_data.h"
#include "sound_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = sound_fuzz::WriteInput(".eog", data, size);
  if (path.empty()) return 0;
  {
    SoundData whole;
    whole.LoadOgg(path.c_str());
  }
  {
    DSoundSystem ds;
    sound_fuzz::InitSystem(&ds);
    sound_fuzz::PumpStream(&ds, path);
  }
  std::remove(path.c_str());
  return 0;
}
