// audio_mixer_test.cpp: the software mixer pulled by hand.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/clock.h"

namespace {

using platform::AudioFormat;
using platform::AudioMixer;

// A 16-bit stereo buffer holding one constant frame value.
int ConstantBuffer(AudioMixer& m, int16_t l, int16_t r, uint32_t frames, int rate = 44100) {
  // Two channels of 16 bits make a frame of 4 bytes, so 1000 frames ask for 4000 bytes. The rate
  // goes into the format and does not change the size.
  const int id = m.CreateBuffer(AudioFormat{2, rate, 16}, frames * 4);
  uint32_t got = 0;
  uint8_t* p = m.Lock(id, 0, frames * 4, &got);
  // The loop is bounded by the length Lock reported, not by the frames asked for, so a shortened
  // lock is not overrun.
  for (uint32_t i = 0; i < got / 4; ++i) {
    std::memcpy(p + i * 4, &l, 2);
    std::memcpy(p + i * 4 + 2, &r, 2);
  }
  m.Unlock(id);
  return id;
}

// Mix writes interleaved stereo, left then right, hence two samples a frame. Successive pulls on
// one mixer continue where the last one stopped, which the tests on resuming and deferred starts
// depend on.
std::vector<int16_t> Pull(AudioMixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

// A frame counts when either side is non-zero, so this measures how long a buffer was heard,
// provided the buffer holds a non-zero constant.
int CountNonZeroFrames(const std::vector<int16_t>& out) {
  int n = 0;
  for (size_t i = 0; i < out.size(); i += 2)
    if (out[i] != 0 || out[i + 1] != 0) ++n;
  return n;
}

// Volume and pan are hundredths of a decibel, so the factor is 10^(v/2000): -600 gives 0.501 and
// -2000 gives 0.1. Pan lowers the side it moves away from by the same law, and the two factors
// multiply: volume -2000 with pan 2000 leaves 10000 * 0.1 * 0.1 = 100 on the left and 1000 on the
// right.
TEST(AudioMixer, GainAndPanFollowHundredthsOfADecibel) {
  struct Case {
    int32_t volume, pan;
    double left, right;
  } cases[] = {
      {0, 0, 10000, 10000},
      {-600, 0, 10000 * std::pow(10.0, -0.3), 10000 * std::pow(10.0, -0.3)},
      {-2000, 0, 1000, 1000},  // -20 dB
      {-10000, 0, 0, 0},       // the floor is silence
      {0, 2000, 1000, 10000},  // right pan cuts the left side
      {0, -2000, 10000, 1000},
      {0, 10000, 0, 10000},  // full pan silences the far side
      {0, -10000, 10000, 0},
      {-2000, 2000, 100, 1000},
      {500, 0, 10000, 10000},  // clamped to 0
  };
  for (const auto& c : cases) {
    // Each case gets its own mixer, because a looping buffer from the case before would be summed
    // into this one.
    AudioMixer m;
    const int id = ConstantBuffer(m, 10000, 10000, 1000);
    m.SetVolume(id, c.volume);
    m.SetPan(id, c.pan);
    m.Play(id, true);
    const auto out = Pull(m, 10);
    // From the very first frame: no sample is mixed at the default full volume.
    for (size_t i = 0; i < out.size(); i += 2) {
      // The tolerance leaves room for rounding either way: 10000 * 10^-0.3 is 5011.87, so 5011 and
      // 5012 both pass.
      EXPECT_NEAR(out[i], c.left, 1.5) << c.volume << " " << c.pan << " frame " << i / 2;
      EXPECT_NEAR(out[i + 1], c.right, 1.5) << c.volume << " " << c.pan << " frame " << i / 2;
    }
  }
}

// The engine plays a sound and then sets its volume; on a realtime device the
// callback may run between the two and must not mix it at full volume.
TEST(AudioMixer, DeferredStartTakesTheSettingsMadeAfterPlay) {
  AudioMixer m;
  // With starts deferred, Play reports the buffer as playing at once, but the next pull still
  // leaves it silent with its cursor at 0. The pull after that mixes it, by then with the volume
  // set in between.
  m.DeferStarts(true);
  const int id = ConstantBuffer(m, 10000, 10000, 1000);
  m.Play(id, false);
  uint32_t status = 0;
  m.GetStatus(id, &status);
  EXPECT_EQ(status, platform::kAudioStatusPlaying);
  EXPECT_EQ(CountNonZeroFrames(Pull(m, 64)), 0);  // the callback that came in between
  // Seeded with 1 so that a 0 afterwards must have been written by the call.
  uint32_t cursor = 1;
  m.GetCurrentPosition(id, &cursor);
  EXPECT_EQ(cursor, 0u);
  m.SetVolume(id, -2000);
  const auto out = Pull(m, 10);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], 1000, 1.5) << i;
  // A buffer already playing is not held back again.
  m.Play(id, false);
  // The buffer is 10 frames into its 1000. Were the second Play deferred like the first, this
  // single frame would be silent.
  EXPECT_NEAR(Pull(m, 1)[0], 1000, 1.5);
}

TEST(AudioMixer, OneShotEndsAndClearsItsStatus) {
  AudioMixer m;
  const int id = ConstantBuffer(m, 100, 100, 300);
  m.Play(id, false);
  uint32_t status = 0;
  m.GetStatus(id, &status);
  EXPECT_EQ(status, platform::kAudioStatusPlaying);
  // Pulling 1000 frames from a buffer of 300 runs past its end within one Mix call; the other 700
  // frames must stay zero.
  const auto out = Pull(m, 1000);
  EXPECT_EQ(CountNonZeroFrames(out), 300);
  m.GetStatus(id, &status);
  EXPECT_EQ(status, 0u);
  uint32_t cursor = 1;
  m.GetCurrentPosition(id, &cursor);
  // A one-shot that ends has its cursor put back to 0, not left at the end of the buffer.
  EXPECT_EQ(cursor, 0u);
}

TEST(AudioMixer, LoopingBufferWrapsAndKeepsTheCursorInside) {
  AudioMixer m;
  const int id = m.CreateBuffer(AudioFormat{1, 44100, 16}, 200);  // 100 frames: a ramp
  uint32_t got = 0;
  auto* p = reinterpret_cast<int16_t*>(m.Lock(id, 0, 200, &got));
  for (int i = 0; i < 100; ++i) p[i] = static_cast<int16_t>(i * 10);
  m.Unlock(id);
  m.Play(id, true);
  const auto out = Pull(m, 250);
  // The index 2 * i picks the left sample of frame i. The ramp makes a slip at the seam visible:
  // frame 99 gives 990, frame 100 gives 0 again and frame 249 gives 490.
  for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], (i % 100) * 10) << i;
  uint32_t status = 0, cursor = 0;
  m.GetStatus(id, &status);
  EXPECT_EQ(status, platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
  m.GetCurrentPosition(id, &cursor);
  // The cursor counts bytes of the source buffer: 250 frames wrap to frame 50, and a mono 16-bit
  // frame has 2 bytes, so it stands at 100.
  EXPECT_EQ(cursor, 50u * 2);
}

// Each buffer holds a tenth of a second at its own rate, which lasts 4410 output frames at 44100
// Hz. Doubling the frequency steps through the source twice as fast and halves that. At 11025 Hz
// the integer division gives 1102 source frames, each lasting four output frames, hence 4408 and
// not 4410.
TEST(AudioMixer, DoubledFrequencyHalvesThePlayingTime) {
  struct Case {
    int rate, frequency, frames_heard;
  } cases[] = {
      {44100, 44100, 4410}, {44100, 88200, 2205}, {22050, 22050, 4410},
      {22050, 44100, 2205}, {11025, 11025, 4408},
  };
  for (const auto& c : cases) {
    AudioMixer m;
    const int id = ConstantBuffer(m, 1000, 1000, static_cast<uint32_t>(c.rate / 10), c.rate);
    m.SetFrequency(id, c.frequency);
    m.Play(id, false);
    const auto out = Pull(m, 10000);
    EXPECT_NEAR(CountNonZeroFrames(out), c.frames_heard, 1) << c.rate << " at " << c.frequency;
  }
}

TEST(AudioMixer, EightBitMonoIsCenteredAndWidened) {
  AudioMixer m;
  const int id = m.CreateBuffer(AudioFormat{1, 44100, 8}, 4);
  uint32_t got = 0;
  uint8_t* p = m.Lock(id, 0, 4, &got);
  const uint8_t bytes[] = {0x80, 0xFF, 0x00, 0xC0};
  std::memcpy(p, bytes, 4);
  m.Unlock(id);
  m.Play(id, false);
  const auto out = Pull(m, 4);
  // Unsigned 8-bit samples have their zero at 0x80, so the value is (byte - 128) * 256: 0xFF gives
  // 127 * 256, 0x00 gives -32768 and 0xC0 gives 64 * 256. The mono sample appears on both sides,
  // hence the pairs.
  const int16_t want[] = {0, 0, 127 * 256, 127 * 256, -32768, -32768, 64 * 256, 64 * 256};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

TEST(AudioMixer, SumsSaturateInsteadOfWrapping) {
  AudioMixer m;
  // Three buffers add up to 60000 and -60000. Kept in 16 bits, 60000 would wrap to -5536; the sum
  // has to be clamped instead.
  for (int i = 0; i < 3; ++i) m.Play(ConstantBuffer(m, 20000, -20000, 100), false);
  const auto out = Pull(m, 2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
}

TEST(AudioMixer, StopKeepsTheCursorAndPlayResumesFromIt) {
  AudioMixer m;
  const int id = ConstantBuffer(m, 5, 5, 1000);
  m.Play(id, false);
  Pull(m, 300);
  m.Stop(id);
  // A pull while the buffer is stopped must not move its cursor, which stays at 300 frames of 4
  // bytes. Playing again then yields the remaining 700 frames.
  Pull(m, 300);
  uint32_t cursor = 0;
  m.GetCurrentPosition(id, &cursor);
  EXPECT_EQ(cursor, 300u * 4);
  m.Play(id, false);
  EXPECT_EQ(CountNonZeroFrames(Pull(m, 1000)), 700);
}

TEST(AudioMixer, LockIsCutAtTheEndAndCommitsOnUnlock) {
  AudioMixer m;
  const int id = m.CreateBuffer(AudioFormat{2, 44100, 16}, 400);
  uint32_t got = 0;
  // Of the 400 bytes asked for, 100 remain after offset 300, and got reports that shorter length.
  uint8_t* p = m.Lock(id, 300, 400, &got);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(got, 100u);
  uint32_t again = 0;
  EXPECT_EQ(m.Lock(id, 0, 4, &again), nullptr);  // one lock at a time
  std::memset(p, 0x11, got);
  EXPECT_EQ(m.Unlock(id), 0);
  // The position is in bytes: 300 is the start of frame 75, so 25 of the 100 frames are left to
  // hear.
  m.SetCurrentPosition(id, 300);
  m.Play(id, false);
  const auto out = Pull(m, 30);
  EXPECT_EQ(out[0], 0x1111);
  EXPECT_EQ(CountNonZeroFrames(out), 25);
}

TEST(AudioMixer, RefusesBadFormatsAndUnknownIds) {
  AudioMixer m;
  EXPECT_EQ(m.CreateBuffer(AudioFormat{3, 44100, 16}, 100), 0);
  // CreateBuffer refuses a rate of 50, whereas SetFrequency accepts 50 and raises it to 100.
  EXPECT_EQ(m.CreateBuffer(AudioFormat{2, 50, 16}, 100), 0);
  EXPECT_EQ(m.CreateBuffer(AudioFormat{2, 44100, 24}, 100), 0);
  EXPECT_EQ(m.CreateBuffer(AudioFormat{2, 44100, 16}, 3), 0);  // less than a frame
  EXPECT_EQ(m.Play(7, false), -1);
  EXPECT_EQ(m.SetVolume(0, 0), -1);
  const int id = m.CreateBuffer(AudioFormat{2, 44100, 16}, 100);
  m.ReleaseBuffer(id);
  EXPECT_EQ(m.Play(id, false), -1);
  // The count shows that the four refused calls left no buffer behind and that the release removed
  // the one that was made.
  EXPECT_EQ(m.BufferCount(), 0);
}

TEST(AudioMixer, FrequencyIsClamped) {
  AudioMixer m;
  const int id = ConstantBuffer(m, 1, 1, 10);
  int hz = 0;
  m.SetFrequency(id, 50);
  m.GetFrequency(id, &hz);
  EXPECT_EQ(hz, 100);
  m.SetFrequency(id, 500000);
  m.GetFrequency(id, &hz);
  EXPECT_EQ(hz, 100000);
}

}  // namespace

namespace {

TEST(AudioMixer, ClockDrivenMixerKeepsUpWithTheFakeClock) {
  // Declared before the device, so it is destroyed after it.
  platform::ScopedFakeClock clock(5000);
  auto device = platform::OpenClockAudioDevice();
  platform::AudioMixer& m = device->Mixer();
  const int id = ConstantBuffer(m, 100, 100, 44100 / 5);  // 200 ms
  m.Play(id, false);
  // The advances add up. At 199 ms the position is 199 * 44.1 = 8775.9 frames, cut to 8775, which
  // is 4410 + 4365. Two more milliseconds pass the 200 ms length, so the buffer has ended and its
  // cursor is back at 0.
  struct Step {
    uint32_t advance_ms;
    bool playing;
    uint32_t cursor;
  } steps[] = {
      {0, true, 0},
      {100, true, 4410 * 4},
      {99, true, (4410 + 4365) * 4},
      {2, false, 0},
  };
  for (const auto& s : steps) {
    clock->Advance(s.advance_ms);
    uint32_t status = 0, cursor = 0;
    m.GetStatus(id, &status);
    m.GetCurrentPosition(id, &cursor);
    EXPECT_EQ((status & platform::kAudioStatusPlaying) != 0, s.playing) << s.advance_ms;
    EXPECT_EQ(cursor, s.cursor) << s.advance_ms;
  }
  clock->Advance(3600000);  // an hour at once is cheap: it only ends what plays
  m.Play(id, true);
  // One second is five rounds of the 200 ms buffer, so a loop has to survive several wraps in one
  // step.
  clock->Advance(1000);
  uint32_t status = 0;
  m.GetStatus(id, &status);
  EXPECT_EQ(status, platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
}

TEST(AudioDevice, HeadlessOpensAClockDrivenDevice) {
  platform::ScopedFakeClock clock;
  auto device = platform::OpenAudioDevice();  // QUILVE_HEADLESS=1 in every test
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->IsRealtime());
  const int id = ConstantBuffer(device->Mixer(), 1, 1, 441);  // 10 ms
  device->Mixer().Play(id, false);
  clock->Advance(20);
  // Starts as 1 so that the final 0 shows the status was really written.
  uint32_t status = 1;
  device->Mixer().GetStatus(id, &status);
  EXPECT_EQ(status, 0u);
}

}  // namespace
