// application_sound_test.cpp: the Application's sound and movie front-end on
// the real sound system (a mixer pulled by hand) and the fake clock: the
// volume law, the speaker switches, the lookup order with and without a
// pack, effects and further channels, the music hand-over, and movies.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/pack_archive.h"
#include "core/shell_fixture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/movie_clip.h"

namespace {

using shell_test::ShellTest;

// A handle carries its channel above the low 16 bits: 0x90000 >> 16 is 9. For the further channels
// the settings category is the channel less 5, so 9 gives 4 and 17 gives 12.
constexpr SoundHandle kSe9 = 0x90000;  // category 4

Scene* NoScenes(int) { return nullptr; }

// A 44.1 kHz stereo 16-bit WAV of ms milliseconds; the length tells files apart.
void WriteWav(const std::string& path, int ms) {
  // Multiplying by 441 before dividing by 10 keeps the count exact in integers: 100 ms give 4410
  // frames, or 17640 bytes at 4 bytes a frame.
  const uint32_t frames = 441u * static_cast<uint32_t>(ms) / 10u;
  const uint32_t bytes = frames * 4;
  std::vector<uint8_t> wav;
  // Appends the value as it lies in memory. WAV fields are little-endian, so the header is right
  // on a little-endian machine.
  auto put = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    wav.insert(wav.end(), b, b + n);
  };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk header: 36 more header bytes and then the
  // samples.
  u32(36 + bytes);
  put("WAVEfmt ", 8);
  // The format chunk: its 16-byte length, PCM, two channels, frames and bytes per second, bytes
  // per frame, bits per sample.
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  put("data", 4);
  u32(bytes);
  // Two samples a frame. The ramp runs from 0 to 63 * 300 = 18900, which fits a signed 16-bit
  // sample.
  for (uint32_t i = 0; i < frames * 2; ++i) u16(static_cast<uint16_t>(i % 64 * 300));
  // An output stream does not create folders, and a failed open would pass unnoticed, so the
  // parents are made first. Tests rely on this for names such as "voice/sub/x.wav".
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

// Gives each test an initialised application in its own folder, with volumes at 100 and the shared
// globals reset. Tests write their files and then call StartSound, since a sound pack is looked
// for at that point.
class SoundFrontEndTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    folder_ = ScratchFolder();
    for (const char* sub : {"voice", "bgm", "movie"})
      std::filesystem::create_directories(folder_ + sub);
    // Sounds, music and movies are searched from the program's folder, so the path has to point
    // into the scratch folder before Init runs.
    platform::SetProgramPathForTesting(folder_ + "run.exe");
    g_app.SetSceneFactory(NoScenes);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "", 1), 1);
    g_system_data.SetSoundDefaults();
    // The settings are global and outlive a test. Replacing the whole struct drops mutes and
    // volumes an earlier test has set; the volumes are then raised to 100, so that each case
    // changes just what it is about.
    Settings() = SoundSettings{};
    Settings().master_volume = Settings().music_volume = Settings().voice_volume =
        Settings().effect_volume = 100;
    std::memset(Settings().category_volume, 100, sizeof Settings().category_volume);
    // While this flag is set, recorded movies do not play.
    g_system_data.payload().global_flags[10] = 0;
    g_save_store.ClearCurrent();
    g_scenario_vm.SetReplayMode(0);
    g_app.SetPendingFrequency(-1);
  }
  void TearDown() override {
    // Replay mode is global too and would otherwise stay on for whatever fixture runs next.
    g_scenario_vm.SetReplayMode(0);
    ShellTest::TearDown();
  }

  // The sound system on a hand-pulled mixer, with the pack if one was written.
  void StartSound() {
    // Any running system goes down first, so a test can call this repeatedly. The manual device
    // must be in place before LocateSound, which brings the system up and sets sound_pack_found.
    g_app.sound_system().Shutdown();
    g_app.sound_system().UseDevice(platform::OpenManualAudioDevice());
    g_app.LocateSound();
    ASSERT_EQ(g_app.sound_system().IsInitialised(), 1);
  }

  static SoundSettings& Settings() { return g_system_data.payload().sound_current; }
  static PlayState& Play() { return g_save_store.current().play; }
  DSoundSystem& Ds() { return g_app.sound_system(); }
  platform::AudioMixer& Mixer() { return Ds().device()->Mixer(); }

  // Asks the mixer itself about the channel's copy 0, so looping shows as well as playing. The
  // channel must be loaded, because an unused one can be null.
  uint32_t Status(SoundHandle handle) {
    uint32_t status = 0;
    Mixer().GetStatus(Ds().ChannelAt(static_cast<int>(handle >> 16))->CopyId(0), &status);
    return status;
  }

  // The main loop's part on the fake clock: output pulled, the stream
  // serviced as the sound timer would, the music queue as each tick does.
  void RunMusic(int ms) {
    // 2646 frames are 60 ms at 44.1 kHz, matching the clock step below, and the factor 2 is for
    // stereo. A time that is no multiple of 60 is rounded up to the next step.
    std::vector<int16_t> block(2646 * 2);
    for (int t = 0; t < ms; t += 60) {
      Ds().device()->Pull(block.data(), 2646);
      clock_->Advance(60);
      g_app.UpdateBgmStream();
      g_app.BgmService(0);
    }
  }

  // Counts the occupied channels from FIRST_FREE_CHANNEL up. Music streams live there, so a number
  // above 1 after a track change would mean that an old stream was not released.
  int StreamChannels() {
    int n = 0;
    for (int i = FIRST_FREE_CHANNEL; i < Ds().channel_count(); ++i)
      n += Ds().ChannelAt(i) != nullptr;
    return n;
  }

  // As a member it is in force before SetUp and until after TearDown, so Init already runs on the
  // fake time.
  platform::ScopedFakeClock clock_{5000};
  std::string folder_;
};

TEST_F(SoundFrontEndTest, ChannelVolumesFollowTheSettingsMutesAndTheMasterVolume) {
  StartSound();
  for (const char* name : {"v", "s"}) WriteWav(folder_ + "voice/" + name + ".wav", 100);
  ASSERT_EQ(Ds().LoadSound(CHANNEL_VOICE, (folder_ + "voice/v.wav").c_str()), 1);
  ASSERT_EQ(Ds().LoadSound(CHANNEL_EFFECT_A, (folder_ + "voice/s.wav").c_str()), 1);
  ASSERT_EQ(Ds().LoadSound(kSe9, (folder_ + "voice/s.wav").c_str()), 1);
  ASSERT_EQ(Ds().LoadSound(0x110000, (folder_ + "voice/s.wav").c_str()), 1);
  struct Case {
    const char* what;
    int master, master_mute, voice_mute, category_mute;  // category_mute: index set to 1, or -1
    SoundHandle handle;
    // A given 1 silences the channel by itself, while a given 0 does not lift the voice mute.
    int volume, use_given, given;
    // With p = volume * master / 100 the level is p * 50 - 5050: 100 gives -50, and 80 under
    // master 50 gives p = 40 and -3050. Mutes give -9999, and so does p = 1, where the formula
    // would still yield -5000.
    int32_t expected;
  } cases[] = {
      {"100 of 100", 100, 0, 0, -1, CHANNEL_VOICE, 100, 0, 0, -50},
      {"80 under master 50", 50, 0, 0, -1, CHANNEL_EFFECT_A, 80, 0, 0, -3050},
      {"master 1", 1, 0, 0, -1, CHANNEL_EFFECT_A, 100, 0, 0, -9999},
      {"master mute", 100, 1, 0, -1, CHANNEL_EFFECT_A, 100, 0, 0, -9999},
      {"voice mute", 100, 0, 1, -1, CHANNEL_VOICE, 100, 0, 0, -9999},
      {"voice mute beats a given 0", 100, 0, 1, -1, CHANNEL_VOICE, 100, 1, 0, -9999},
      {"given mute", 100, 0, 0, -1, CHANNEL_EFFECT_A, 100, 1, 1, -9999},
      {"voice mute only for voices", 100, 0, 1, -1, CHANNEL_EFFECT_A, 50, 0, 0, -2550},
      {"channel 9 is category 4", 100, 0, 0, 4, kSe9, 100, 0, 0, -9999},
      {"another category", 100, 0, 0, 0, kSe9, 100, 0, 0, -50},
      {"channel 17 is category 12", 100, 0, 0, 12, 0x110000, 100, 0, 0, -9999},
  };
  for (const auto& c : cases) {
    Settings().master_volume = static_cast<uint8_t>(c.master);
    Settings().master_mute = static_cast<uint8_t>(c.master_mute);
    Settings().voice_mute = static_cast<uint8_t>(c.voice_mute);
    // Clears the mute set by the previous row before this one sets its own.
    std::memset(Settings().category_mute, 0, sizeof Settings().category_mute);
    if (c.category_mute >= 0) Settings().category_mute[c.category_mute] = 1;
    g_app.SetChannelVolume(c.handle, c.volume, static_cast<uint8_t>(c.use_given),
                           static_cast<uint8_t>(c.given));
    EXPECT_EQ(Ds().GetVolume(c.handle), c.expected) << c.what;
  }
}

TEST_F(SoundFrontEndTest, TheEighthLetterNamesTheSpeaker) {
  // Speaker number for the letters a to x. The order is irregular, and u, v, w and x share speaker
  // 20; 'h', the letter used by the next test, is speaker 8.
  constexpr int kSpeakerOf[24] = {0,  1, 2,  3,  5,  4,  7,  8,  19, 13, 9,  11,
                                  10, 6, 12, 18, 15, 17, 16, 14, 20, 20, 20, 20};
  uint8_t* off = g_system_data.payload().voice_off;
  for (int letter = 0; letter < 24; ++letter) {
    const std::string name = std::string("abcdefg") + static_cast<char>('a' + letter);
    std::memset(off, 0, kSpeakerCount);
    off[kSpeakerOf[letter]] = 1;
    EXPECT_EQ(VoiceAllowed(name.c_str()), 0) << name;
    off[kSpeakerOf[letter]] = 0;
    // The counterpart: with just the neighbouring switch set the name must pass, which shows that
    // no other entry is consulted by mistake. The modulo keeps the neighbour of the last speaker
    // inside the array.
    off[(kSpeakerOf[letter] + 1) % kSpeakerCount] = 1;
    EXPECT_EQ(VoiceAllowed(name.c_str()), 1) << name;
  }
  // With every speaker switched off, names that carry no speaker still pass: an eighth letter
  // beyond x, a capital, or a length other than eight.
  std::memset(off, 1, kSpeakerCount);
  for (const char* name : {"abcdefgy", "abcdefgA", "abcdefg", "abcdefghh", ""})
    EXPECT_EQ(VoiceAllowed(name), 1) << name;
  std::memset(off, 0, kSpeakerCount);
  Settings().voice_mute = 1;
  // The voice mute also acts just on names with a speaker: 'h' is refused and 'y' is not.
  EXPECT_EQ(VoiceAllowed("abcdefgh"), 0);
  EXPECT_EQ(VoiceAllowed("abcdefgy"), 1);

  Settings().voice_volume = 37;
  struct Case {
    const char* name;
    int volume;
  } volumes[] = {{"abcdefga", 37}, {"abcdefgx", 37}, {"abcdefgy", 100}, {"abcdefg", 100}};
  for (const auto& c : volumes) EXPECT_EQ(g_app.VoiceVolume(c.name), c.volume) << c.name;
}

TEST_F(SoundFrontEndTest, ASwitchedOffSpeakerIsNeitherVoicedNorPlayedOnAFurtherChannel) {
  WriteWav(folder_ + "voice/abcdefgh.wav", 500);
  StartSound();
  g_system_data.payload().voice_off[8] = 1;
  g_app.PlayVoice("abcdefgh", 0);
  g_app.PlaySe("abcdefgh", kSe9);
  EXPECT_EQ(Ds().IsPlaying(CHANNEL_VOICE), 0);
  EXPECT_EQ(Ds().IsPlaying(kSe9), 0);
  g_system_data.payload().voice_off[8] = 0;
  // The same call now plays, so the silence above came from the switch and not from a file that
  // could not be found.
  g_app.PlayVoice("abcdefgh", 0);
  EXPECT_EQ(Ds().IsPlaying(CHANNEL_VOICE), 1);
}

// The file a name loads from is told by its length.
TEST_F(SoundFrontEndTest, LookupTriesThePackThenTheVoiceFolder) {
  const std::string voice = folder_ + "voice/";
  // The pack's source lies outside the voice folder, so its 100 ms can be heard of only through
  // the pack.
  const std::string member = folder_ + "x.eog";
  WriteWav(member, 100);
  struct Case {
    const char* what;
    bool pack, eog, wav;
    int duration;  // 0: nothing loads
  } cases[] = {
      {"no pack: the .wav first", false, true, true, 300},
      {"no pack: then the .eog", false, true, false, 200},
      {"the pack's member before the files", true, true, true, 100},
      {"nothing at all", false, false, false, 0},
  };
  for (const auto& c : cases) {
    // Leftovers of the previous row would change the order under test, so the folder is emptied
    // first.
    std::filesystem::remove(voice + "tv2_wave.pck");
    std::filesystem::remove(voice + "x.eog");
    std::filesystem::remove(voice + "x.wav");
    if (c.eog) WriteWav(voice + "x.eog", 200);
    if (c.wav) WriteWav(voice + "x.wav", 300);
    if (c.pack) {
      PackArchive pack;
      ASSERT_EQ(pack.Create(1), kStreamOk);
      ASSERT_EQ(pack.AddFileNoKey(member.c_str()), kStreamOk);
      ASSERT_EQ(pack.WriteAll((voice + "tv2_wave.pck").c_str()), kStreamOk);
    }
    // The system restarts for each row, after the files are in place, because the pack is looked
    // for during the start.
    StartSound();
    EXPECT_EQ(g_app.sound_pack_found(), c.pack ? 1 : 0) << c.what;
    EXPECT_EQ(g_app.LoadVoiceChannel("x"), c.duration ? 1 : 0) << c.what;
    if (c.duration) {
      EXPECT_EQ(Ds().GetDurationMs(CHANNEL_VOICE), c.duration) << c.what;
    }
  }
}

TEST_F(SoundFrontEndTest, NamesThatLeaveTheVoiceFolderAreRefused) {
  // Both files exist, so "sub/x" and "../x" would load if folder parts were accepted. A result of
  // 0 therefore means refusal, not a missing file.
  WriteWav(folder_ + "voice/sub/x.wav", 100);
  WriteWav(folder_ + "x.wav", 100);
  StartSound();
  for (const char* name : {"sub\\x", "sub/x", "..\\x", "../x", "C:x", ""})
    EXPECT_EQ(g_app.LoadVoiceChannel(name), 0) << name;
  EXPECT_EQ(g_app.LoadVoiceChannel(std::string(300, 'a').c_str()), 0);
}

TEST_F(SoundFrontEndTest, ThePendingFrequencyGoesToTheNextSoundLoadedOrNot) {
  WriteWav(folder_ + "voice/fx.wav", 200);
  StartSound();
  g_app.SetPendingFrequency(22050);
  g_app.PlayEffectSound("missing", 0);
  // The failed load uses up the frequency as well; otherwise it would change the pitch of some
  // later, unrelated sound.
  EXPECT_EQ(g_app.pending_frequency(), -1);
  g_app.SetPendingFrequency(22050);
  g_app.PlayEffectSound("fx", 0);
  // Starts at 0 so that a failed query cannot pass for the expected value.
  int hz = 0;
  Mixer().GetFrequency(Ds().ChannelAt(3)->CopyId(0), &hz);
  EXPECT_EQ(hz, 22050);
  EXPECT_EQ(g_app.pending_frequency(), -1);
}

TEST_F(SoundFrontEndTest, EffectsPlayOnceOnTheFirstChannelAndLoopOnTheSecond) {
  WriteWav(folder_ + "voice/fx.wav", 200);
  StartSound();
  Settings().effect_volume = 80;
  Settings().master_volume = 50;
  g_app.PlayEffectSound("fx", 0);
  g_app.PlayEffectSound("fx", 1);
  EXPECT_EQ(Status(CHANNEL_EFFECT_A), platform::kAudioStatusPlaying);
  EXPECT_EQ(Status(CHANNEL_EFFECT_B),
            platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
  // Effect volume 80 under master 50 is 40, and 40 * 50 - 5050 = -3050.
  EXPECT_EQ(Ds().GetVolume(CHANNEL_EFFECT_B), -3050);
  g_app.StopEffectB();
  EXPECT_EQ(Ds().IsPlaying(CHANNEL_EFFECT_B), 0);
  // Stopping also turns the channel down to -10000, one step below the -9999 of a mute, so the two
  // can be told apart.
  EXPECT_EQ(Ds().GetVolume(CHANNEL_EFFECT_B), -10000);
}

TEST_F(SoundFrontEndTest, FurtherChannelsLoopAtTheirCategoryVolumeAndStopClearsTheirRecordName) {
  WriteWav(folder_ + "voice/rain.wav", 200);
  StartSound();
  // Channel 9 belongs to category 4, and 50 gives 50 * 50 - 5050 = -2550.
  Settings().category_volume[4] = 50;
  g_app.PlaySe("rain", kSe9);
  EXPECT_EQ(Status(kSe9), platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
  EXPECT_EQ(Ds().GetVolume(kSe9), -2550);
  g_app.PlaySe("rain", 0x20000);  // below the further channels: the effect volume
  EXPECT_EQ(Ds().GetVolume(0x20000), -50);

  // Marks all names, so that a name cleared by mistake shows up as well as one that should be
  // cleared.
  for (auto& name : Play().sound_names) std::strcpy(name, "keep");
  g_app.StopSe(kSe9);
  // Record names are indexed by the channel less 4: channel 9 has entry 5.
  EXPECT_STREQ(Play().sound_names[5], "");
  EXPECT_EQ(Ds().IsPlaying(kSe9), 0);
  // The same sum would give entry 22, which exists in the array but does not belong to a channel;
  // it must keep its mark.
  g_app.StopSe(0x1A0000);  // channel 26 has no record name
  g_app.StopSe(CHANNEL_EFFECT_B);
  EXPECT_STREQ(Play().sound_names[22], "keep");
  EXPECT_STREQ(Play().sound_names[0], "keep");

  g_app.PlaySe("rain", 0x190000);
  g_app.StopAllSe();
  // The ambient names start at 1. Entry 0 is not part of the range that StopAllSe clears here.
  for (int k = 1; k <= kAmbientSoundCount; ++k) EXPECT_STREQ(Play().sound_names[k], "") << k;
  EXPECT_EQ(Ds().IsPlaying(0x190000), 0);

  g_app.PlaySe("rain", kSe9);
  g_app.RestartChannelSilently(kSe9);
  EXPECT_EQ(Ds().IsPlaying(kSe9), 1);
  // The channel really runs but cannot be heard until a volume is set on it.
  EXPECT_EQ(Ds().GetVolume(kSe9), -10000);
}

TEST_F(SoundFrontEndTest, MusicChangesFadeOverThreeSecondsIntoTheQueuedTrack) {
  WriteWav(folder_ + "bgm/05.wav", 2000);
  WriteWav(folder_ + "bgm/07.wav", 2500);  // the length tells the tracks apart
  StartSound();
  g_app.PlayBgm(5, 1, 1);
  // Kept because music_handle names another stream after the change, while the fade of this one is
  // still to be checked.
  const SoundHandle first = g_app.music_handle();
  ASSERT_EQ(g_app.IsBgmPlaying(), 1);
  EXPECT_EQ(Play().music_number, 5);
  EXPECT_EQ(Ds().GetVolume(first), -50);

  g_app.SetPendingFrequency(30000);
  g_app.PlayBgm(5, 1, 1);  // the same track, not fading: only the frequency
  EXPECT_EQ(g_app.music_handle(), first);
  EXPECT_EQ(g_app.pending_frequency(), -1);
  EXPECT_EQ(Ds().GetFadeState(first), FADE_NONE);

  // The file is looked for before anything is queued, so an unknown number neither starts a fade
  // nor disturbs the current track.
  g_app.PlayBgm(9, 1, 1);  // no such track
  EXPECT_EQ(g_app.queued_music(), -1);

  const uint32_t before = clock_->Now();
  g_app.PlayBgm(7, 1, 1);
  // Starting the change itself takes 100 ms of clock time, which passes inside the call.
  EXPECT_EQ(clock_->Now() - before, 100u);
  EXPECT_EQ(g_app.queued_music(), 7);
  EXPECT_EQ(Ds().GetFadeState(first), FADE_OUT);
  // The record keeps the old number until the new track really starts, so during the fade it
  // differs from queued_music.
  EXPECT_EQ(Play().music_number, 5);
  // While a fade runs, even the current track's number is queued instead of being taken as already
  // playing. The call after it shows that the latest request replaces the queued one.
  g_app.PlayBgm(5, 1, 1);  // fading: searched again and queued
  EXPECT_EQ(g_app.queued_music(), 5);
  g_app.PlayBgm(7, 1, 1);

  // 2700 ms stay below the three seconds of the fade; the further 600 take it past them and let
  // the queue start the track.
  RunMusic(2700);
  EXPECT_EQ(Play().music_number, 5);  // still fading out
  EXPECT_EQ(Ds().GetFadeState(first), FADE_OUT);
  RunMusic(600);
  EXPECT_EQ(Ds().GetDurationMs(g_app.music_handle()), 2500);
  EXPECT_EQ(Ds().GetFadeState(g_app.music_handle()), FADE_NONE);
  EXPECT_EQ(Play().music_number, 7);
  EXPECT_EQ(g_app.queued_music(), -1);
  EXPECT_EQ(g_app.IsBgmPlaying(), 1);
  // The old stream's channel was released at the hand-over.
  EXPECT_EQ(StreamChannels(), 1);

  g_app.PlayBgm(0, 1, 1);  // number 0 stops the music
  EXPECT_EQ(g_app.IsBgmPlaying(), 0);
  EXPECT_EQ(Play().music_number, 0);
}

TEST_F(SoundFrontEndTest, TrackNamesHaveTwoDigitsAndFallBackToWav) {
  WriteWav(folder_ + "bgm/10.eog", 500);
  WriteWav(folder_ + "bgm/07.wav", 500);
  char path[260];
  EXPECT_EQ(g_app.LocateBgm(path, "10.eog"), 1);
  EXPECT_EQ(std::string(path), std::string(g_app.program_folder().CStr()) + "\\bgm\\10.eog");
  // Track 7 exists only as .wav, and LocateBgm looks for exactly the name it gets. Trying the
  // other extension is left to PlayBgm, which the loop below checks with both numbers.
  EXPECT_EQ(g_app.LocateBgm(path, "07.eog"), 0);
  EXPECT_EQ(g_app.LocateBgm(path, "..\\07.wav"), 0);
  StartSound();
  for (int number : {10, 7}) {
    g_app.PlayBgm(number, 1, 1);
    EXPECT_EQ(Play().music_number, number);
    // Without this stop the second track would be queued behind a fade and not start at once.
    g_app.StopBgm(1);
  }
}

TEST_F(SoundFrontEndTest, AStreamThatReportsNoLengthIsReleasedAllTheSame) {
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // opened as music.
  std::ofstream(folder_ + "bgm/05.eog") << "not a sound at all";
  StartSound();
  for (int i = 0; i < 5; ++i) g_app.PlayBgm(5, 1, 1);
  // Five starts leave one occupied channel, so each new start gave back the stream of the one
  // before.
  EXPECT_EQ(StreamChannels(), 1);
}

TEST_F(SoundFrontEndTest, DuringAReplayOnlyAForcedCallChangesTheMusicNumber) {
  WriteWav(folder_ + "bgm/05.wav", 2000);
  StartSound();
  g_scenario_vm.SetReplayMode(1);
  g_app.PlayBgm(5, 1, 0);
  EXPECT_EQ(g_app.IsBgmPlaying(), 1);
  // The music is heard, but the unforced call leaves the recorded number alone.
  EXPECT_EQ(Play().music_number, 0);
  g_app.StopBgm(0);
  g_app.PlayBgm(5, 1, 1);
  EXPECT_EQ(Play().music_number, 5);
  // The last argument decides here too: an unforced stop ends the music and keeps the 5, and a
  // forced one resets it to 0.
  g_app.StopBgm(0);
  EXPECT_EQ(Play().music_number, 5);
  g_app.StopBgm(1);
  EXPECT_EQ(Play().music_number, 0);
}

TEST_F(SoundFrontEndTest, AQueuedTrackWithoutAFileIsDropped) {
  WriteWav(folder_ + "bgm/05.wav", 2000);
  StartSound();
  g_app.PlayBgm(5, 1, 1);
  std::filesystem::remove(folder_ + "bgm/05.wav");
  WriteWav(folder_ + "bgm/06.wav", 2000);
  // The file is still there now, so the track gets queued. It vanishes before the hand-over, and
  // the service must then clear the queue instead of trying the same number forever.
  g_app.PlayBgm(6, 1, 1);
  std::filesystem::remove(folder_ + "bgm/06.wav");
  g_app.BgmService(1);
  EXPECT_EQ(g_app.queued_music(), -1);
}

// Adds a movie clip and a ready player. The sound system starts before InitMovie, as the movie's
// sound goes through the same mixer, where MovieVolumeSet looks for it.
class MovieFrontEndTest : public SoundFrontEndTest {
 protected:
  void SetUp() override {
    SoundFrontEndTest::SetUp();
    std::filesystem::copy_file(movie_test::ClipPath(), folder_ + "movie/clip.mkv");
    StartSound();
    g_app.InitMovie();
  }

  // Advances the clock in steps of 10 ms and empties the message queue after each, so that
  // messages due by then are handled before the next poll. Returns the last poll: 1 while a movie
  // plays and 0 once it has ended.
  int PumpAndPoll(int ms) {
    int playing = g_app.PollMovie();
    for (int t = 0; t < ms; t += 10) {
      clock_->Advance(10);
      platform::Message m;
      while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
      playing = g_app.PollMovie();
    }
    return playing;
  }

  // The movie's sound buffer: the mixer's only one of two seconds.
  int32_t MovieVolumeSet() {
    for (int id = 1; id <= Mixer().BufferCount() + 8; ++id) {
      platform::AudioFormat format;
      uint32_t bytes = 0;
      int32_t volume = 0;
      // 44100 frames * 4 bytes * 2 seconds = 352800 bytes, a size that sets this buffer apart from
      // the others.
      if (Mixer().GetFormat(id, &format, &bytes) == 0 && bytes == 44100u * 4 * 2 &&
          Mixer().GetVolume(id, &volume) == 0)
        return volume;
    }
    // Expected volumes are negative, so a positive 1 makes the comparison fail when no such buffer
    // exists.
    return 1;
  }
};

constexpr int32_t kCut[4] = {100, 100, 320, 240};

TEST_F(MovieFrontEndTest, AMovieFromTheMovieFolderPlaysAtTheMusicVolumeToItsEnd) {
  Settings().master_volume = 50;
  Settings().music_volume = 80;
  EXPECT_EQ(g_app.PlayMovie("clip.mkv", kCut, 2), 0);
  // Music volume 80 under master 50 follows the same law as the channels: 40 * 50 - 5050.
  EXPECT_EQ(MovieVolumeSet(), -3050);
  EXPECT_EQ(PumpAndPoll(1000), 1);
  EXPECT_EQ(PumpAndPoll(movie_test::kClipMs), 0);
  EXPECT_NE(g_app.PlayMovie("none.mkv", kCut, 2), 0);
  // This path leads to an existing clip, so the error comes from the folder part in the name.
  EXPECT_EQ(g_app.PlayMovie("..\\movie\\clip.mkv", kCut, 2), MOVIE_E_INVALIDARG);
}

TEST_F(MovieFrontEndTest, ARecordedMovieLoopsIsRecordedAndTakesTheMutes) {
  Settings().master_mute = 1;
  EXPECT_EQ(g_app.PlayMovieRecorded("clip.mkv", kCut, 3), 0);
  EXPECT_EQ(MovieVolumeSet(), -9999);
  EXPECT_STREQ(Play().movie_name, "clip.mkv");
  EXPECT_EQ(std::vector<int32_t>(Play().movie_rect, Play().movie_rect + 4),
            std::vector<int32_t>(kCut, kCut + 4));
  // Two full lengths and half a second have passed, so a movie that did not loop would have ended.
  EXPECT_EQ(PumpAndPoll(movie_test::kClipMs * 2 + 500), 1);  // looped
  // An argument of 0 leaves the looping movie running; -1 ends it and resets the loop setting.
  g_app.StopMovies(0);
  EXPECT_EQ(g_app.PollMovie(), 1);
  g_app.StopMovies(-1);
  EXPECT_EQ(g_app.PollMovie(), 0);
  EXPECT_EQ(g_app.movie_player().loop(), 0);

  g_app.CloseMovie();
  EXPECT_STREQ(Play().movie_name, "");
  EXPECT_EQ(g_app.movie_player().ready(), 0);
}

TEST_F(MovieFrontEndTest, GlobalFlagTenSuppressesRecordedMoviesButTheyAreStillRecorded) {
  g_system_data.payload().global_flags[10] = 1;
  // Suppression still returns 0, the same as a successful start, so only PollMovie shows that
  // nothing plays.
  EXPECT_EQ(g_app.PlayMovieRecorded("clip.mkv", nullptr, 0), 0);
  EXPECT_EQ(g_app.PollMovie(), 0);
  EXPECT_STREQ(Play().movie_name, "clip.mkv");
  // A null rectangle is recorded as the full 1024 by 768 area, not left as it was.
  EXPECT_EQ(std::vector<int32_t>(Play().movie_rect, Play().movie_rect + 4),
            (std::vector<int32_t>{0, 0, 1024, 768}));
}

TEST_F(MovieFrontEndTest, PauseTogglesAndRateIsInTenths) {
  ASSERT_EQ(g_app.PlayMovie("clip.mkv", nullptr, 0), 0);
  g_app.ToggleMoviePause();
  // More than the clip's whole length goes by, so the position must stand still during the pause.
  EXPECT_EQ(PumpAndPoll(movie_test::kClipMs + 1000), 1);  // paused: never ends
  g_app.ToggleMoviePause();
  // 20 tenths are double speed, so half the clip's length and a margin of 100 ms are enough to
  // reach the end.
  g_app.SetMovieRate(0, 20);
  EXPECT_EQ(PumpAndPoll(movie_test::kClipMs / 2 + 100), 0);
}

}  // namespace
