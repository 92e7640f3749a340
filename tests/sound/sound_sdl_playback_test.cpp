// sound_sdl_playback_test.cpp: a generated .eog through the real SDL output
// (the dummy driver), serviced in real time; what reached the device must be
// the whole decode without a gap or a repeat.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/clock.h"
#include "sound/dsound_system.h"
#include "sound/sound_data.h"
#include "sound/sound_fixtures.h"

namespace {

using namespace sound_test;

TEST(SoundSdlPlayback, EogPlaysThroughTheDeviceWithoutUnderrun) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int frames = 44100 * 9 / 2;  // longer than the ring, so refills matter
  const auto ogg = EncodeOgg(Tone(frames, 2, 44100), 2, 44100);
  const std::string path = WriteFile(TempDir("sdl"), "01.eog", Pzw(ogg, frames * 4));
  SoundData whole;
  ASSERT_EQ(whole.LoadOgg(path.c_str()), 1);
  std::vector<int16_t> want(whole.GetDataBytes() / 2);
  std::memcpy(want.data(), whole.pcm(), want.size() * 2);

  auto device = platform::OpenSystemAudioDevice();
  ASSERT_NE(device, nullptr) << "SDL could not open an audio device";
  ASSERT_TRUE(device->IsRealtime());
  platform::AudioMixer* mixer = &device->Mixer();
  DSoundSystem ds;
  ds.UseDevice(std::move(device));
  ASSERT_EQ(ds.Init(0, nullptr, 0, 100, 2, 2, 44100, 16), 0);
  const SoundHandle h = ds.PrepareBuffer(ds.CreateStream(path.c_str()));
  mixer->StartCapture();
  ds.Play(h);
  const uint32_t start = platform::TimeGetTime();
  const uint32_t length = static_cast<uint32_t>(ds.GetDurationMs(h)) + 400;
  while (platform::TimeGetTime() - start < length) {
    platform::Sleep(20);
    ds.Update(h);
  }
  const uint64_t served = ds.device()->FramesServed();
  const auto got = mixer->TakeCapture();
  ds.Shutdown();
  EXPECT_GT(served, static_cast<uint64_t>(frames));

  // The output before Play is silence; line up the first sounding samples.
  size_t first = 0, want_first = 0;
  while (first < got.size() && got[first] == 0) ++first;
  while (want_first < want.size() && want[want_first] == 0) ++want_first;
  ASSERT_LT(first, got.size()) << "nothing reached the device";
  ASSERT_GE(first, want_first);
  const size_t at = first - want_first;
  ASSERT_EQ(at % 2, 0u);
  ASSERT_GE(got.size() - at, want.size()) << "output ended early";
  size_t mismatch = want.size();
  for (size_t i = 0; i < want.size(); ++i)
    if (got[at + i] != want[i]) {
      mismatch = i;
      break;
    }
  EXPECT_EQ(mismatch, want.size()) << "output differs from frame " << mismatch / 2;
}

}  // namespace
