// sound_stream_test.cpp: the music ring played through the hand-pulled mixer:
// streamed PCM against the whole decode, short tracks, loop seams, low rates,
// fades on the fake clock, the floor-volume rule and the queued track.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "sound/sound_data.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_rig.h"
#include "sound/sound_stream.h"

namespace {

using namespace sound_test;

// Decoded PCM of a file as whole-file loading gives it, as stereo frames.
std::vector<int16_t> Decoded(const std::string& path) {
  SoundData d;
  // EXPECT is used because the ASSERT macros return void and so can't stand in a function that
  // returns a value; a failed load is reported and the code goes on with whatever size the object
  // gives.
  EXPECT_EQ(d.LoadOgg(path.c_str()), 1);
  // GetDataBytes counts bytes and a sample takes two, so one second of 44100 Hz stereo, 176400
  // bytes, gives 88200 elements.
  std::vector<int16_t> out(d.GetDataBytes() / 2);
  if (!out.empty()) std::memcpy(out.data(), d.pcm(), out.size() * 2);
  return out;
}

// Index of the first frame that differs from `want` repeated (or played once
// and followed by silence); -1 when all of `got` matches.
long FirstMismatch(const std::vector<int16_t>& got, const std::vector<int16_t>& want, bool repeat) {
  for (size_t i = 0; i < got.size(); ++i) {
    // With repeat set, `want` must not be empty, or the modulo divides by zero. Without it,
    // samples past the end of `want` are expected to be 0, so trailing silence is checked as well.
    // An empty `got` matches anything, which is why a caller that needs the whole track checks the
    // length first.
    const int16_t w = repeat ? want[i % want.size()] : (i < want.size() ? want[i] : 0);
    // The index counts samples and a stereo frame is two of them, so a difference at sample 7 is
    // reported as frame 3.
    if (got[i] != w) return static_cast<long>(i / 2);
  }
  return -1;
}

// GoogleTest builds a new fixture for each test, so rig_ starts fresh every time. Tests that loop
// over cases make a local SoundRig instead, so that one case's channel, clock and buffers can't
// leak into the next.
class SoundStreamTest : public ::testing::Test {
 protected:
  // Writes a tone as Ogg and returns its path. With pzw set, the wrapper also declares the decoded
  // size in bytes: 6.5 s of 44100 Hz stereo is 286650 frames, or 1146600 bytes. The tests for a
  // duration or a loop point depend on that number; a bare Ogg has none.
  std::string Ogg(const char* name, double seconds, int channels = 2, int rate = 44100,
                  bool pzw = true) {
    const int frames = static_cast<int>(seconds * rate);
    const auto ogg = EncodeOgg(Tone(frames, channels, rate), channels, rate);
    return WriteFile(dir_, name,
                     pzw ? Pzw(ogg, static_cast<uint32_t>(frames * channels * 2)) : ogg);
  }
  // Writes 16-bit stereo and returns the path. PCM in a WAV loses nothing, so tests may compare
  // the output with Tone directly, where an Ogg has to be compared with its own decode.
  std::string WavFile(const char* name, double seconds, int rate = 44100) {
    const int frames = static_cast<int>(seconds * rate);
    return WriteFile(dir_, name, Wav(2, rate, 16, Bytes(Tone(frames, 2, rate))));
  }
  std::string dir_ = TempDir("stream");
  SoundRig rig_;
};

TEST_F(SoundStreamTest, StreamedOggEqualsTheWholeDecode) {
  const std::string path = Ogg("long.eog", 6.5);
  const auto want = Decoded(path);
  const SoundHandle h = rig_.Stream(path.c_str());
  // The duration follows from the declared size: 1146600 bytes at 176400 bytes per second is 6500
  // ms. The track is longer than the four-second ring, so it can't play to its end without
  // refills.
  EXPECT_EQ(rig_.ds.GetDurationMs(h), 6500);
  rig_.ds.Play(h);
  std::vector<int16_t> got;
  rig_.PumpWhilePlaying(h, 20000, &got);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 0);
  // Without this the comparison could pass on a truncated capture, since FirstMismatch looks only
  // at the samples in `got`. Being longer than the track also means some of the silence after it
  // is checked.
  ASSERT_GT(got.size(), want.size());
  EXPECT_EQ(FirstMismatch(got, want, false), -1);
}

TEST_F(SoundStreamTest, ShortTracksPlayOnceOrLoopWithoutHanging) {
  struct Case {
    const char* name;
    bool ogg;
    bool loop;
  } cases[] = {
      {"short_once.eog", true, false},
      {"short_loop.eog", true, true},
      {"short_once.wav", false, false},
      {"short_loop.wav", false, true},
  };
  for (const auto& c : cases) {
    // A rig per case, since a looping stream from the case before would still be playing.
    SoundRig rig;
    const std::string path = c.ogg ? Ogg(c.name, 1.5) : WavFile(c.name, 1.5);
    std::vector<int16_t> want;
    if (c.ogg) {
      // Ogg is lossy, so the reference is the file's own decode and not the tone that went into
      // it.
      want = Decoded(path);
    } else {
      const auto t = Tone(static_cast<int>(1.5 * 44100), 2, 44100);
      want.assign(t.begin(), t.end());
    }
    const SoundHandle h = rig.Stream(path.c_str());
    if (c.loop)
      rig.ds.PlayLoop(h, 0);
    else
      rig.ds.Play(h);
    std::vector<int16_t> got;
    // The limit ends the run for the looping cases, which never stop by themselves. For the others
    // the step count gives the stop time: 17 refills of 250 ms are 4250 ms, and as a stop is only
    // noticed at the end of a 60 ms step, the tolerance is a little over one step.
    const int steps = rig.PumpWhilePlaying(h, 9000, &got);
    if (c.loop) {
      EXPECT_EQ(rig.ds.IsPlaying(h), 1) << c.name;
      // Two passes and more, each the track again with no seam.
      EXPECT_EQ(FirstMismatch(got, want, true), -1) << c.name;
    } else {
      EXPECT_EQ(rig.ds.IsPlaying(h), 0) << c.name;
      EXPECT_EQ(FirstMismatch(got, want, false), -1)
          << c.name;  // then silence, not the start again
      // Stopped at the 18th refill counted from the fill that wrote the end.
      EXPECT_NEAR(steps * SoundRig::kStepMs, 17 * 250, 70) << c.name;
    }
  }
}

TEST_F(SoundStreamTest, LowRateMonoStreamsLikeTheWholeSound) {
  const std::string path = Ogg("low.eog", 3.0, 1, 8000);
  // The reference is a second rig that plays the same file loaded whole. Both outputs pass through
  // the mixer, so its conversion from 8000 Hz mono is the same on both sides and only the
  // streaming can make a difference.
  SoundRig whole;
  ASSERT_EQ(whole.ds.LoadSound(CHANNEL_VOICE, path.c_str()), 1);
  whole.ds.PlayLoop(CHANNEL_VOICE, 0);
  const SoundHandle h = rig_.Stream(path.c_str());
  rig_.ds.PlayLoop(h, 0);
  std::vector<int16_t> a, b;
  // Both rigs must advance by the same number of steps, or the captures would differ in length and
  // FirstMismatch would take the surplus for expected silence.
  for (int i = 0; i < 150; ++i) {  // 9 s: three passes through a 4 s ring
    rig_.Step(h, &a);
    whole.Step(CHANNEL_VOICE, &b);
  }
  EXPECT_EQ(FirstMismatch(a, b, false), -1);
}

TEST_F(SoundStreamTest, BareOggStreamsNormally) {
  const std::string path = Ogg("bare.eog", 2.0, 2, 44100, false);
  const auto want = Decoded(path);
  const SoundHandle h = rig_.Stream(path.c_str());
  // The PCM still plays in full below; only the duration depends on the declared size.
  EXPECT_EQ(rig_.ds.GetDurationMs(h), 0);  // no declared size
  rig_.ds.Play(h);
  std::vector<int16_t> got;
  rig_.PumpWhilePlaying(h, 9000, &got);
  EXPECT_EQ(FirstMismatch(got, want, false), -1);
}

TEST_F(SoundStreamTest, OggWithoutAudioStopsInsteadOfSpinning) {
  const auto ogg = EncodeOgg({}, 2, 44100, true);
  const std::string path = WriteFile(dir_, "empty.eog", ogg);
  const SoundHandle h = rig_.Stream(path.c_str());
  // Looping is the hard case: going back to the start yields no samples again, so a refill that
  // waits for data would never finish. The stream has to stop itself even though a loop was asked
  // for.
  rig_.ds.PlayLoop(h, 0);
  std::vector<int16_t> got;
  rig_.PumpWhilePlaying(h, 9000, &got);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 0);
  EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(SoundStreamTest, FloorVolumeStopsAndRewinds) {
  for (bool loop : {true, false}) {
    SoundRig rig;
    // The path is a temporary that dies at the end of this statement, so Stream has to be done
    // with the pointer when it returns.
    const SoundHandle h = rig.Stream(WavFile("floor.wav", 6.0).c_str());
    if (loop)
      rig.ds.PlayLoop(h, 0);
    else
      rig.ds.Play(h);
    // Thirty steps are 1.8 s, which moves the cursor well away from 0; a 0 read later can then
    // only come from a rewind.
    for (int i = 0; i < 30; ++i) rig.Step(h);
    rig.ds.SetVolume(h, -10000);
    // The volume call sets the floor value and this step runs the update that acts on it, so the
    // state is checked after it.
    rig.Step(h);
    EXPECT_EQ(rig.ds.IsPlaying(h), 0) << loop;
    // The upper 16 bits of a handle are the channel index that ChannelAt takes.
    auto* s = static_cast<SoundStream*>(rig.ds.ChannelAt(static_cast<int>(h >> 16)));
    // Starts at a nonzero value so that a position call which writes nothing can't pass for a
    // rewind in the looping case.
    uint32_t cursor = 1;
    rig.ds.device()->Mixer().GetCurrentPosition(s->CopyId(0), &cursor);
    if (loop)
      EXPECT_EQ(cursor, 0u);  // rewound, ready to play from the start
    else
      EXPECT_GT(cursor, 0u);
  }
}

TEST_F(SoundStreamTest, FadeOutFollowsTheCosineOnTheClock) {
  const SoundHandle h = rig_.Stream(WavFile("fade.wav", 6.0).c_str());
  rig_.ds.PlayLoop(h, 0);
  rig_.clock->Set(0);  // a fade that starts at clock 0 still runs
  rig_.ds.FadeOut(h, 3);
  EXPECT_EQ(rig_.ds.GetFadeState(h), FADE_OUT);
  // Volume follows cos(n * 0.01745) * 10000 - 10000, with n rising by one each 33 ms, so 3 s takes
  // about 90 steps of one degree. At 990 ms n is 30, the cosine is about 0.866 and the volume
  // -1339. At 2904 ms n is 88, giving -9648. At 2937 ms n is 89: the volume becomes -9822 and
  // playback stops there, short of -10000.
  struct Point {
    uint32_t at_ms;
    int volume;
    bool playing;
  } points[] = {
      {33 * 30, static_cast<int>(std::cos(30 * 0.01745f) * 10000.0 - 10000.0), true},
      {33 * 60, static_cast<int>(std::cos(60 * 0.01745f) * 10000.0 - 10000.0), true},
      {33 * 88, -9648, true},
      {2937, -9822, false},
  };
  for (const auto& p : points) {
    // The clock jumps between points with a single Update after each, so the volume has to come
    // from elapsed time and not from a count of updates.
    rig_.clock->Set(p.at_ms);
    rig_.ds.Update(h);
    EXPECT_EQ(rig_.ds.GetVolume(h), p.volume) << p.at_ms;
    EXPECT_EQ(rig_.ds.IsPlaying(h) == 1, p.playing) << p.at_ms;
  }
  EXPECT_EQ(rig_.ds.GetFadeState(h), FADE_NONE);
}

TEST_F(SoundStreamTest, FadeOutTwiceChangesNothingAndACutStopsAtTheNextStep) {
  const SoundHandle h = rig_.Stream(WavFile("cut.wav", 6.0).c_str());
  rig_.ds.PlayLoop(h, 0);
  rig_.ds.FadeOut(h, 3);
  rig_.clock->Advance(1000);
  rig_.ds.Update(h);
  // The clock stands still from here to the next check, so the first fade must give this same
  // volume again. A fade that restarted, or took the shorter length, would give another.
  const int v = rig_.ds.GetVolume(h);
  rig_.ds.FadeOut(h, 1);  // ignored: the first fade goes on
  rig_.ds.Update(h);
  EXPECT_EQ(rig_.ds.GetVolume(h), v);
  rig_.ds.FadeCut(h, 3);
  // One above the floor of -10000, set by the call itself without an Update. The channel stops
  // only at the Update after the clock has moved 60 ms.
  EXPECT_EQ(rig_.ds.GetVolume(h), -9999);
  EXPECT_EQ(rig_.ds.GetFadeState(h), FADE_CUT);
  rig_.clock->Advance(60);
  rig_.ds.Update(h);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 0);
  EXPECT_EQ(rig_.ds.GetFadeState(h), FADE_NONE);
}

TEST_F(SoundStreamTest, StopStartsTheQueuedTrackOnce) {
  const SoundHandle h = rig_.Stream(WavFile("first.wav", 6.0).c_str());
  rig_.ds.PlayLoop(h, 0);
  // The last two arguments are the volume and the play mode for the queued track; both are checked
  // after the stop.
  rig_.ds.QueueNext(h, Ogg("next.eog", 2.0).c_str(), -3000, 1);
  rig_.ds.Stop(h);
  // Stop ends the first track and starts the queued one under the same handle, so the caller's
  // handle stays valid and now reports the 2000 ms of the new file.
  EXPECT_EQ(rig_.ds.IsPlaying(h), 1);
  EXPECT_EQ(rig_.ds.GetVolume(h), -3000);
  EXPECT_EQ(rig_.ds.GetDurationMs(h), 2000);
  auto* s = static_cast<SoundStream*>(rig_.ds.ChannelAt(static_cast<int>(h >> 16)));
  EXPECT_EQ(s->play_mode(), STREAM_MODE_LOOP);
  // The queue was used up by the first stop, so this one really stops. The duration stays that of
  // the last track loaded.
  rig_.ds.Stop(h);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 0);
  EXPECT_EQ(rig_.ds.GetDurationMs(h), 2000);
}

TEST_F(SoundStreamTest, LoopStartInMilliseconds) {
  // The offset is the time in whole seconds' worth of bytes: 1000 ms at 44100 Hz and 4 bytes per
  // frame is 176400. A rate of 48000, a negative time or an offset past the data (99999 ms against
  // 352800 bytes) gives 0, the start of the track.
  struct Case {
    int rate;
    int ms;
    int bytes;
  } cases[] = {
      {44100, 1000, 176400}, {48000, 1000, 0}, {22050, 1000, 88200},
      {11025, 1000, 44100},  {44100, -5, 0},   {44100, 99999, 0},  // not below the data size
  };
  for (const auto& c : cases) {
    SoundRig rig;
    const SoundHandle h = rig.Stream(WavFile("ls.wav", 2.0, c.rate).c_str());
    auto* s = static_cast<SoundStream*>(rig.ds.ChannelAt(static_cast<int>(h >> 16)));
    EXPECT_EQ(s->LoopStartBytes(c.ms), c.bytes) << c.rate << " " << c.ms;
  }
}

TEST_F(SoundStreamTest, LoopFromAPointPlaysTheTailAgain) {
  for (bool ogg : {false, true}) {
    SoundRig rig;
    const std::string path = ogg ? Ogg("lp.eog", 1.0) : WavFile("lp.wav", 1.0);
    std::vector<int16_t> track;
    if (ogg)
      track = Decoded(path);
    else
      track = Tone(44100, 2, 44100);
    const SoundHandle h = rig.Stream(path.c_str());
    // 500 ms is 22050 frames, which is sample 44100 in interleaved stereo; that is the index where
    // the expected tail begins.
    rig.ds.PlayLoopFrom(h, 500);
    std::vector<int16_t> got;
    // Fifty steps are 3 s: the whole track once, then four passes of its half-second tail. The
    // expected data is extended until it covers the capture, so no silence is ever assumed.
    for (int i = 0; i < 50; ++i) rig.Step(h, &got);
    // The track, then its second half over and over.
    std::vector<int16_t> want(track);
    while (want.size() < got.size()) want.insert(want.end(), track.begin() + 44100, track.end());
    EXPECT_EQ(FirstMismatch(got, want, false), -1) << ogg;
  }
}

TEST_F(SoundStreamTest, BareOggHasNoLoopPointAndLoopsWhole) {
  const std::string path = Ogg("bare_lp.eog", 1.0, 2, 44100, false);
  const auto track = Decoded(path);
  const SoundHandle h = rig_.Stream(path.c_str());
  // The same call as for a wrapped file, but without a declared size there is nothing to check the
  // offset against, so the loop goes back to the first sample.
  rig_.ds.PlayLoopFrom(h, 500);
  std::vector<int16_t> got;
  for (int i = 0; i < 50; ++i) rig_.Step(h, &got);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 1);
  EXPECT_EQ(FirstMismatch(got, track, true), -1);
}

TEST_F(SoundStreamTest, SeekGoesToTheWholeSecondInTheRing) {
  // 2500 ms shows the rounding down to second 2. Second 5 lies beyond the first four seconds that
  // the ring can hold, so that seek needs new data from the file.
  for (int ms : {2500, 5000}) {
    SoundRig rig;
    const SoundHandle h = rig.Stream(WavFile("seek.wav", 6.0).c_str());
    rig.ds.PlayLoop(h, 0);
    rig.ds.SeekMs(h, ms);
    std::vector<int16_t> got;
    // Only 0.6 s is captured, less than the one second left after the later seek, so the loop
    // never comes into it.
    for (int i = 0; i < 10; ++i) rig.Step(h, &got);
    const auto tone = Tone(6 * 44100, 2, 44100);
    // The integer division drops the part of a second: 2500 gives 2, and 2 * 44100 frames * 2
    // channels puts the start at sample 176400.
    const std::vector<int16_t> want(tone.begin() + (ms / 1000) * 44100 * 2, tone.end());
    EXPECT_EQ(FirstMismatch(got, want, false), -1) << ms;
  }
}

TEST_F(SoundStreamTest, PauseKeepsTheCursor) {
  const SoundHandle h = rig_.Stream(WavFile("pause.wav", 6.0).c_str());
  rig_.ds.PlayLoop(h, 0);
  for (int i = 0; i < 5; ++i) rig_.Step(h);
  rig_.ds.Pause(h);
  auto* s = static_cast<SoundStream*>(rig_.ds.ChannelAt(static_cast<int>(h >> 16)));
  uint32_t before = 0, after = 0;
  rig_.ds.device()->Mixer().GetCurrentPosition(s->CopyId(0), &before);
  // The mixer is still pulled and the channel still updated while paused; neither may move the
  // cursor.
  for (int i = 0; i < 5; ++i) rig_.Step(h);
  rig_.ds.device()->Mixer().GetCurrentPosition(s->CopyId(0), &after);
  EXPECT_EQ(before, after);
  // The position is in bytes, four per stereo frame. This exact value is needed because a pause
  // that rewound would also leave both readings equal, at 0.
  EXPECT_EQ(before, 5u * SoundRig::kStepFrames * 4);
  rig_.ds.Resume(h, 0);
  rig_.Step(h);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 1);
}

TEST_F(SoundStreamTest, AFileThatIsNoSoundNeverPlays) {
  const SoundHandle h =
      rig_.Stream(WriteFile(dir_, "junk.eog", std::vector<uint8_t>(5000, 0x41)).c_str());
  rig_.ds.PlayLoop(h, 0);
  rig_.Step(h);
  EXPECT_EQ(rig_.ds.IsPlaying(h), 0);
  // Refused before any mixer buffer was made, so nothing is left behind for a file that can't
  // play.
  EXPECT_EQ(rig_.ds.device()->Mixer().BufferCount(), 0);
}

// The ring bytes of the one buffer the stream made; 0 when there is none.
uint32_t RingBytes(SoundRig& rig) {
  // Buffers are found by trying ids, and the first that GetFormat accepts is taken, so the rig
  // must be one that has made a single buffer.
  for (int id = 1; id <= 4; ++id) {
    platform::AudioFormat f;
    uint32_t bytes = 0;
    if (rig.ds.device()->Mixer().GetFormat(id, &f, &bytes) == 0) return bytes;
  }
  return 0;
}

// A header may claim far more bytes per second than its format plays: the ring
// still holds four seconds as played, and a loop shorter than a chunk repeats
// from memory (80 bytes: 32 MiB/s and 300 data bytes claimed, 24 there).
TEST_F(SoundStreamTest, AnInflatedRateAndAShortLoopFillAFourSecondRing) {
  std::vector<int16_t> want;
  // Twelve samples of growing size and alternating sign (1000, -2000, up to -12000) make six
  // distinct frames, so a loop that is off by one frame shows at once.
  for (int i = 0; i < 12; ++i)
    want.push_back(static_cast<int16_t>(1000 * (i + 1) * (i % 2 ? -1 : 1)));
  const auto file = Riff({{"fmt ", FmtBody(1, 2, 44100, 32 << 20, 4, 16)},
                          {"junk", std::vector<uint8_t>(4, 0)},
                          {"data", Bytes(want), 300}});
  ASSERT_EQ(file.size(), 80u);
  for (const bool loop : {true, false}) {
    SoundRig rig;
    const SoundHandle h = rig.Stream(WriteFile(dir_, "inflated.wav", file).c_str());
    if (loop)
      rig.ds.PlayLoop(h, 0);
    else
      rig.ds.Play(h);
    // Four seconds at 44100 frames of 4 bytes is 705600 bytes. Taken from the claimed 32 MiB per
    // second it would be 128 MiB.
    EXPECT_EQ(RingBytes(rig), 4u * 44100 * 4) << loop;
    std::vector<int16_t> got;
    for (int i = 0; i < 80; ++i) rig.Step(h, &got);  // 4.8 s: past one ring
    EXPECT_EQ(FirstMismatch(got, want, loop), -1) << loop;
  }
}

TEST_F(SoundStreamTest, HeadersThatNoRingFitsNeverPlay) {
  // The ring is sized from the header's bytes per second (at most what the
  // format plays), which need not match the rest of the format.
  struct Case {
    // In the last two rows the byte rate is 44100 * 6 and agrees with the alignment, so it is the
    // channel count or the sample width alone that has to be refused.
    const char* what;
    int channels, rate, avg, align, bits;
  } cases[] = {
      {"a ring of nothing", 2, 44100, 1, 4, 16},
      {"three channels", 3, 44100, 264600, 6, 16},
      {"24-bit samples", 2, 44100, 264600, 6, 24},
  };
  for (const auto& c : cases) {
    SoundRig rig;
    // The data chunk is present and holds whole frames for both alignments, so only the format can
    // be the reason for not playing.
    const auto file = Riff({{"fmt ", FmtBody(1, c.channels, c.rate, c.avg, c.align, c.bits)},
                            {"data", std::vector<uint8_t>(4800, 0x11)}});
    const SoundHandle h = rig.Stream(WriteFile(dir_, "odd.wav", file).c_str());
    rig.ds.PlayLoop(h, 0);
    rig.Step(h);
    EXPECT_EQ(rig.ds.IsPlaying(h), 0) << c.what;
    EXPECT_EQ(rig.ds.device()->Mixer().BufferCount(), 0) << c.what;
  }
}

TEST_F(SoundStreamTest, StreamsAPackMemberFromThePack) {
  const std::string wav = WavFile("member.wav", 1.0);
  PackArchive builder;
  ASSERT_EQ(builder.Create(2), 0);
  // The filler goes in first so that the music doesn't start at the front of the pack's data; a
  // stream that ignored the member's offset would play the 0x55 bytes.
  MemoryStream other, member;
  other.Alloc(1000);
  other.Fill(0x55);
  member.LoadFromFile(wav.c_str(), 0);
  ASSERT_EQ(builder.AddStream("first.bin", &other, 0), 0);
  ASSERT_EQ(builder.AddStream("music.wav", &member, 0), 0);
  const std::string pack = dir_ + "/tv2_wave.pck";
  ASSERT_EQ(builder.WriteAll(pack.c_str()), 0);

  // Built by hand because the pack path has to be given to Init. The device is handed over before
  // Init, and the pack must be complete on disk by then.
  DSoundSystem ds;
  ds.UseDevice(platform::OpenManualAudioDevice());
  ASSERT_EQ(ds.Init(0, pack.c_str(), 0, 100, 2, 2, 44100, 16), 0);
  // The member was added in lower case, so this also checks that the lookup ignores case.
  const SoundHandle h = ds.PrepareBuffer(ds.CreateStream("MUSIC.WAV"));
  ds.PlayLoop(h, 0);
  std::vector<int16_t> got(44100 * 2 * 3);
  for (size_t at = 0; at < got.size(); at += SoundRig::kStepFrames * 2) {
    // Each Pull writes a full step, so the buffer length must be a whole number of steps: 3 s is
    // 50 steps of 60 ms. Update follows every pull to keep the ring filled ahead of the cursor.
    ds.device()->Pull(got.data() + at, SoundRig::kStepFrames);
    ds.Update(h);
  }
  EXPECT_EQ(FirstMismatch(got, Tone(44100, 2, 44100), true), -1);
}

}  // namespace
