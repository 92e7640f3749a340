// sound_fuzz_support.h: what the sound readers' fuzz targets share: the input
// as a file of its own, and a stream of it played looping through a few
// refills of a hand-pulled mixer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/audio.h"
#include "sound/dsound_system.h"

namespace sound_fuzz {

// Writes the input to a per-process file; empty when that fails.
inline std::string WriteInput(const char* extension, const uint8_t* data, size_t size) {
  const std::string path = "/tmp/quilve_fuzz_" + std::to_string(getpid()) + extension;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::string();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// A sound system on a manual device, initialised as the application does.
inline void InitSystem(DSoundSystem* ds) {
  ds->UseDevice(platform::OpenManualAudioDevice());
  ds->Init(0, nullptr, 0, 100, 2, 2, 44100, 16);
}

// Streams the file looping through eight 60 ms service steps.
inline void PumpStream(DSoundSystem* ds, const std::string& path) {
  const SoundHandle h = ds->PrepareBuffer(ds->CreateStream(path.c_str()));
  ds->PlayLoop(h, 0);
  int16_t out[2 * 2646];
  for (int i = 0; i < 8; ++i) {
    ds->device()->Pull(out, 2646);
    ds->Update(h);
  }
}

}  // namespace sound_fuzz
