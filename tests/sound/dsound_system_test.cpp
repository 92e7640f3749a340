// dsound_system_test.cpp: the channel table, handles, clamps, copies and the
// buffers played through the hand-pulled mixer.
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "sound/dsound_system.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_rig.h"

namespace {

using namespace sound_test;

// Builds a sound system on a mixer that moves when a test pulls output, then checks its channel
// table, handles, limits and playback. Sounds go in through LoadSound on a fixed channel or
// CreateSound on a free one, and results come back through the system's getters or straight from
// the mixer. A handle carries the channel index in its upper 16 bits and the copy number below,
// which is why indexes are shifted before being passed on. The two Init tests set up their own
// DSoundSystem, handing over the device before Init.
std::string ShortWav(const std::string& dir, const char* name, int frames, int16_t value = 1000) {
  // Two samples per frame for stereo, so 300 frames become 600 samples or 1200 bytes, the size the
  // reload test expects.
  std::vector<int16_t> s(static_cast<size_t>(frames) * 2, value);
  return WriteFile(dir, name, Wav(2, 44100, 16, Bytes(s)));
}

TEST(DSoundSystem, CopiesFromOneToTen) {
  SoundRig rig;
  const std::string wav = ShortWav(TempDir("copies"), "a.wav", 100);
  struct Case {
    int copies;
    bool made;
  } cases[] = {{0, false}, {-1, false}, {1, true}, {10, true}, {11, false}};
  // 0 and 11 sit just outside the accepted range, 1 and 10 on its edges.
  for (const auto& c : cases) {
    const int index = rig.ds.CreateSound(wav.c_str(), c.copies);
    EXPECT_EQ(index >= 0, c.made) << c.copies;
    // ReleaseSound takes a handle, not the index CreateSound returned. Without this release the
    // buffer count below could not come back to 0.
    if (index >= 0) rig.ds.ReleaseSound(static_cast<SoundHandle>(index) << 16);
  }
  // Zero buffers shows both that the releases freed theirs and that the refused copy counts left
  // none behind in the mixer.
  EXPECT_EQ(rig.ds.device()->Mixer().BufferCount(), 0);
}

TEST(DSoundSystem, FillingMoreOftenThanCopiesReusesTheOldest) {
  SoundRig rig;
  const std::string wav = ShortWav(TempDir("rotate"), "a.wav", 100);
  const int index = rig.ds.CreateSound(wav.c_str(), 3);
  ASSERT_GE(index, FIRST_FREE_CHANNEL);
  // With three copies the fourth prepare wraps to copy 0. On channel 27 the handles would run
  // 0x1B0000, 0x1B0001, 0x1B0002 and 0x1B0000 again.
  const uint32_t want[] = {0, 1, 2, 0};
  for (uint32_t copy : want)
    EXPECT_EQ(rig.ds.PrepareBuffer(index), static_cast<SoundHandle>(index) << 16 | copy);
}

TEST(DSoundSystem, FreeChannelsStartAtTwentySeven) {
  SoundRig rig;
  // A stream takes its channel even when the file does not exist, so the table can be filled
  // without making any sound files.
  const std::string missing = TempDir("free") + "/none.eog";
  // The rig asks for 100 channels, and 27 of them are fixed. The 73 streams therefore take 27 to
  // 99 in rising order, and the next request finds the table full.
  for (int i = 0; i < 73; ++i)
    EXPECT_EQ(rig.ds.CreateStream(missing.c_str()), FIRST_FREE_CHANNEL + i);
  EXPECT_EQ(rig.ds.CreateStream(missing.c_str()), -1);
  EXPECT_EQ(rig.ds.CreateSound(missing.c_str(), 1), -1);
}

TEST(DSoundSystem, ClampsVolumePanAndFrequency) {
  SoundRig rig;
  const std::string wav = ShortWav(TempDir("clamp"), "a.wav", 100);
  ASSERT_EQ(rig.ds.LoadSound(CHANNEL_EFFECT_A, wav.c_str()), 1);
  platform::AudioMixer& m = rig.ds.device()->Mixer();
  // The mixer's own id for the first copy on this channel. Pan and frequency are read with it from
  // the mixer, so the test sees what was applied and not merely what was asked for.
  const int id = rig.ds.ChannelAt(3)->CopyId(0);
  struct Case {
    int volume, want;
  } volumes[] = {{500, 0}, {-20000, -10000}, {-3000, -3000}};
  // Volume is held between -10000 and 0: 500 comes back as 0 and -20000 as -10000, while -3000
  // passes unchanged.
  for (const auto& c : volumes) {
    rig.ds.SetVolume(CHANNEL_EFFECT_A, c.volume);
    EXPECT_EQ(rig.ds.GetVolume(CHANNEL_EFFECT_A), c.want) << c.volume;
  }
  int32_t pan = 0;
  rig.ds.SetPan(CHANNEL_EFFECT_A, 12000);
  m.GetPan(id, &pan);
  EXPECT_EQ(pan, 10000);
  // The step is added to the current pan, so 10000 - 30000 gives -20000, which is then held at
  // -10000.
  rig.ds.AddPan(CHANNEL_EFFECT_A, -30000);
  m.GetPan(id, &pan);
  EXPECT_EQ(pan, -10000);
  int hz = 0;
  rig.ds.SetFrequency(CHANNEL_EFFECT_A, 50);
  m.GetFrequency(id, &hz);
  EXPECT_EQ(hz, 100);
  // From the lower limit of 100, adding 200000 gives 200100, which is cut to the upper limit of
  // 100000.
  rig.ds.AddFrequency(CHANNEL_EFFECT_A, 200000);
  m.GetFrequency(id, &hz);
  EXPECT_EQ(hz, 100000);
}

TEST(DSoundSystem, HandlesOutsideTheTableAreIgnored) {
  SoundRig rig;
  EXPECT_EQ(rig.ds.PrepareBuffer(-1), 0u);
  rig.ds.PlayLoop(static_cast<SoundHandle>(-1), 0);  // CreateStream's -1 as a handle
  rig.ds.Play(0x7FFF0000);
  EXPECT_EQ(rig.ds.IsPlaying(0x7FFF0000), 0);
  // 0x500000 is channel 80, copy 0. That lies inside the 100-channel table but holds no sound, and
  // an empty channel answers with the lowest volume instead of 0, which would be full volume.
  EXPECT_EQ(rig.ds.GetVolume(0x500000), -10000);
  EXPECT_EQ(rig.ds.GetSampleLevel(0x500000, 0), 0.0);
  EXPECT_EQ(rig.ds.GetDurationMs(CHANNEL_VOICE), 0);
}

TEST(DSoundSystem, InitTwiceChangesNothingAndBeforeInitAllIsSilent) {
  DSoundSystem ds;
  EXPECT_EQ(ds.CreateSound("x.wav", 1), -1);
  // Before Init the two ways in answer differently: CreateSound has no index to give and returns
  // -1, while LoadSound returns 1.
  EXPECT_EQ(ds.LoadSound(CHANNEL_VOICE, "x.wav"), 1);  // refused loads count as done
  EXPECT_EQ(ds.IsPlaying(CHANNEL_VOICE), 0);
  ds.UseDevice(platform::OpenManualAudioDevice());
  EXPECT_EQ(ds.Init(0, nullptr, 0, 100, 2, 2, 44100, 16), 0);
  platform::AudioDevice* device = ds.device();
  // The second Init asks for 50 channels and still reports success, but the device and the 100
  // channels of the first call stay in place.
  EXPECT_EQ(ds.Init(0, nullptr, 0, 50, 2, 2, 44100, 16), 0);
  EXPECT_EQ(ds.device(), device);
  EXPECT_EQ(ds.channel_count(), 100);
}

TEST(DSoundSystem, InitFailuresShowTheirBoxAndLeaveSoundOff) {
  // Each case changes one argument of an Init call that otherwise works, so the box text can be
  // tied to that argument.
  struct Case {
    platform::WindowHandle window;
    int use_3d, count, channels;
    const char* box;
  } cases[] = {
      {0x7FFF, 0, 100, 2, "DS CooperativeLevl Set FALSE"},  // no such window
      {0, 0, 100, 3, "PRIMARY BUFFER CREATE FAILED!"},
      {0, 0, 0, 2, "MEMORY GET FAILED"},
      {0, 1, 100, 2, "DS 3D LISTENER FALSE"},
  };
  for (const auto& c : cases) {
    // The log is shared between cases, so it is emptied first; the size check below must count
    // this case's box alone.
    platform::ClearMessageBoxLog();
    DSoundSystem ds;
    ds.UseDevice(platform::OpenManualAudioDevice());
    EXPECT_NE(ds.Init(c.window, nullptr, c.use_3d, c.count, 2, c.channels, 44100, 16), 0) << c.box;
    EXPECT_EQ(ds.IsInitialised(), 0);
    const auto log = platform::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u) << c.box;
    EXPECT_EQ(log[0].text, c.box);
    EXPECT_EQ(log[0].caption, "MESSAGE");
    EXPECT_EQ(ds.CreateSound("x.wav", 1), -1);
  }
}

TEST(DSoundSystem, ReloadingAFixedChannelReplacesTheSound) {
  SoundRig rig;
  const std::string dir = TempDir("reload");
  ASSERT_EQ(rig.ds.LoadSound(CHANNEL_VOICE, ShortWav(dir, "a.wav", 100, 100).c_str()), 1);
  ASSERT_EQ(rig.ds.LoadSound(CHANNEL_VOICE, ShortWav(dir, "b.wav", 300, 2000).c_str()), 1);
  EXPECT_EQ(rig.ds.GetDataBytes(CHANNEL_VOICE), 1200u);
  // One buffer left means the second load freed the first file's buffer and did not add to it.
  EXPECT_EQ(rig.ds.device()->Mixer().BufferCount(), 1);
  rig.ds.Play(CHANNEL_VOICE);
  // Ten stereo frames need 20 samples.
  std::vector<int16_t> out(20);
  rig.ds.device()->Pull(out.data(), 10);
  EXPECT_EQ(out[0], 2000);
  // Only 10 of the 300 frames have been pulled, so the sound is still running here. It is the
  // failed load that silences the channel, not the end of the data.
  EXPECT_EQ(rig.ds.LoadSound(CHANNEL_VOICE, (dir + "/none.wav").c_str()), 0);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_VOICE), 0);
}

TEST(DSoundSystem, AOneShotEndsAndAFadeOutStopsABufferAtOnce) {
  SoundRig rig;
  const std::string wav = ShortWav(TempDir("oneshot"), "a.wav", 4410);  // 100 ms
  ASSERT_EQ(rig.ds.LoadSound(CHANNEL_EFFECT_B, wav.c_str()), 1);
  EXPECT_EQ(rig.ds.GetDurationMs(CHANNEL_EFFECT_B), 100);
  rig.ds.Play(CHANNEL_EFFECT_B);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_EFFECT_B), 1);
  // A step pulls 2646 frames, or 60 ms. The first leaves 1764 of the 4410 frames to play, and the
  // second runs past the end.
  rig.Step(CHANNEL_EFFECT_B);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_EFFECT_B), 1);
  rig.Step(CHANNEL_EFFECT_B);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_EFFECT_B), 0);

  rig.ds.PlayLoopFrom(CHANNEL_EFFECT_B, 12345);  // buffers loop whole
  // Five steps make 300 ms, three times the length of the sound, so it can still be playing only
  // because it loops.
  for (int i = 0; i < 5; ++i) rig.Step(CHANNEL_EFFECT_B);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_EFFECT_B), 1);
  // No step is pulled between this call and the checks, so the stop has to happen inside FadeOut
  // itself, whatever fade length was given.
  rig.ds.FadeOut(CHANNEL_EFFECT_B, 3);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_EFFECT_B), 0);
  // Starts at 1 so that a 0 afterwards must have been written by the mixer: the stopped buffer was
  // rewound.
  uint32_t cursor = 1;
  rig.ds.device()->Mixer().GetCurrentPosition(rig.ds.ChannelAt(4)->CopyId(0), &cursor);
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(rig.ds.GetFadeState(CHANNEL_EFFECT_B), FADE_NONE);
}

TEST(DSoundSystem, SampleLevels) {
  SoundRig rig;
  // Four little-endian 16-bit samples: 16384, 32767, 128 and -32768. The level is the sample
  // divided by -32768, so 16384 gives -0.5 and -32768 gives 1.0.
  const std::vector<uint8_t> pcm = {0x00, 0x40, 0xFF, 0x7F, 0x80, 0x00, 0x00, 0x80};
  ASSERT_EQ(rig.ds.LoadSound(CHANNEL_VOICE,
                             WriteFile(TempDir("level"), "a.wav", Wav(2, 44100, 16, pcm)).c_str()),
            1);
  // Offsets count bytes. At 7 a single byte is left, too few for a sample, and 8 is the end of the
  // data; those and anything further read as 0.
  struct Case {
    uint32_t offset;
    double level;
  } cases[] = {
      {0, -0.5}, {2, -32767.0 / 32768.0}, {4, -0.00390625}, {6, 1.0}, {7, 0.0},
      {8, 0.0},  {100000, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(rig.ds.GetSampleLevel(CHANNEL_VOICE, c.offset), c.level) << c.offset;
}

TEST(DSoundSystem, BlankSoundIsHalfASecondOfSilence) {
  SoundRig rig;
  const int index = rig.ds.CreateBlankSound(2, 44100, 16);
  ASSERT_GE(index, FIRST_FREE_CHANNEL);
  const SoundHandle h = rig.ds.PrepareBuffer(index);
  EXPECT_EQ(h, static_cast<SoundHandle>(index) << 16);
  EXPECT_EQ(rig.ds.GetDataBytes(h), BLANK_SOUND_BYTES);
  // Stereo 16-bit at 44100 Hz runs at 176400 bytes per second, so 500 ms is 88200 bytes.
  EXPECT_EQ(rig.ds.GetDurationMs(h), 500);
}

TEST(DSoundSystem, DisablingStopsEverythingAndRefusesPlays) {
  SoundRig rig;
  const std::string wav = ShortWav(TempDir("disable"), "a.wav", 44100);
  ASSERT_EQ(rig.ds.LoadSound(CHANNEL_VOICE, wav.c_str()), 1);
  // A looping sound cannot run out, so the silence checked next must come from SetDisabled.
  rig.ds.PlayLoop(CHANNEL_VOICE, 0);
  rig.ds.SetDisabled(1);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_VOICE), 0);
  rig.ds.Play(CHANNEL_VOICE);
  EXPECT_EQ(rig.ds.IsPlaying(CHANNEL_VOICE), 0);
}

}  // namespace
