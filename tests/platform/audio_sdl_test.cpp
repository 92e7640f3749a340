// audio_sdl_test.cpp: the SDL output (dummy driver) pulls the mixer on its own
// thread, in real time.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/clock.h"

namespace {

TEST(AudioSdl, CallbackPlaysABufferToItsEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto device = platform::OpenSystemAudioDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsRealtime());
  platform::AudioMixer& m = device->Mixer();
  const int id = m.CreateBuffer(platform::AudioFormat{2, 44100, 16}, 44100 / 5 * 4);  // 200 ms
  m.StartCapture();
  m.Play(id, false);
  const uint32_t start = platform::TimeGetTime();
  uint32_t status = platform::kAudioStatusPlaying;
  while ((status & platform::kAudioStatusPlaying) && platform::TimeGetTime() - start < 3000) {
    platform::Sleep(10);
    m.GetStatus(id, &status);
  }
  EXPECT_EQ(status, 0u);
  EXPECT_GE(platform::TimeGetTime() - start, 150u);  // not faster than real time
  EXPECT_GE(device->FramesServed(), 44100u / 5);
  EXPECT_GE(m.TakeCapture().size(), 44100u / 5 * 2);
}

}  // namespace
