// volume_scene_sound.cpp: the volume screen's test sounds, and how the game's
// own sounds are remembered on entry and restarted on leaving.
#include <cstring>

#include "core/sound_volume.h"
#include "screens/screens_globals.h"
#include "screens/volume_layout.h"
#include "screens/volume_scene.h"

using namespace volume_layout;

namespace {

// The further channels the screen stops and restarts: 0x50000 to 0x150000,
// ambient channels 1 to 17.
constexpr int kStoppedAmbient = 17;

SoundSettings& Settings() { return g_system_data.payload().sound_current; }
PlayState& Play() { return g_save_store.current().play; }
SoundHandle AmbientChannel(int i) {
  return CHANNEL_SE_FIRST + static_cast<SoundHandle>(i) * 0x10000u;
}

}  // namespace

void VolumeScene::StopAllSounds(bool with_music) {
  // RestoreSnapshot passes false here, because it must still find out whether music is playing and
  // which track it is.
  if (with_music) g_app.StopBgm(1);
  g_app.StopVoice();
  g_app.StopEffectB();
  for (int i = 0; i < kStoppedAmbient; ++i) g_app.StopSe(AmbientChannel(i));
}

// Tests 17 to 23 become rows 1 to 7, and other numbers are ignored. With start the sound is loaded
// and looped; without it, a test that StopTest turned down is brought back on its existing
// channel.
void VolumeScene::PlayTest(int test, bool start) {
  const int row = test - SOUND_TEST_FIRST + 1;
  if (row < 1 || row > kVolumeTests) return;
  SoundSettings& s = Settings();
  if (start) {
    StartTestSound(row);
  } else if (row == 1) {
    if (g_app.music_handle() != 0)
      g_app.SetChannelVolume(g_app.music_handle(), s.music_volume, 1, s.music_mute);
  } else {
    const SoundHandle channel = kTestSounds[row - 1].channel;
    // The restart is silent, so the row's volume has to be set after it for the test to be heard.
    g_app.RestartChannelSilently(channel);
    g_app.SetChannelVolume(channel, *RowVolume(s, row), 1, *RowMute(s, row));
  }
}

// The tests are the screen's own sounds: the speaker switches and the voice
// mute that govern the game's voices do not keep them from loading.
void VolumeScene::StartTestSound(int row) {
  if (row == 1) {
    g_app.PlayBgm(TEST_BGM_TRACK, 1, 1);
    return;
  }
  const TestSound& t = kTestSounds[row - 1];
  SoundSettings& s = Settings();
  // When loading fails, neither the loop nor the volume is set, but the pending frequency is still
  // applied below.
  if (g_app.LoadSoundChannel(t.channel, t.name)) {
    g_app.sound_system().PlayLoop(t.channel, 0);
    // The voice channel takes its volume from VoiceVolume for this sound's name instead of the
    // row's slider value; the mute is the row's in both cases.
    const int volume = t.channel == CHANNEL_VOICE ? g_app.VoiceVolume(t.name) : *RowVolume(s, row);
    g_app.SetChannelVolume(t.channel, volume, 1, *RowMute(s, row));
  }
  g_app.ApplyPendingFrequency(t.channel, -1);
}

// Turns the volume to 0 and leaves the channel loaded, which is what lets PlayTest resume without
// start. A channel of 0 means there is no music stream to turn down.
void VolumeScene::StopTest(int test) {
  const SoundHandle channel = TestChannel(test);
  if (channel != 0) g_app.SetChannelVolume(channel, 0, 0, 0);
}

void VolumeScene::ApplyRow(int row, bool both_effect_channels) {
  SoundSettings& s = Settings();
  // Row 3 becomes test 17 + 3 - 1 = 19. Row 0, the master, has no test of its own, so callers pass
  // rows 1 to 7.
  const SoundHandle channel = TestChannel(SOUND_TEST_FIRST + row - 1);
  if (channel == 0) return;
  g_app.SetChannelVolume(channel, *RowVolume(s, row), 1, *RowMute(s, row));
  if (both_effect_channels)
    g_app.SetChannelVolume(CHANNEL_EFFECT_A, *RowVolume(s, row), 1, *RowMute(s, row));
}

void VolumeScene::ApplyAudibleRows() {
  for (int row = 1; row < kVolumeRows; ++row)
    if (test_flags_[row - 1] == 1 && mute_copies_[row - 1] == 0) ApplyRow(row, false);
}

void VolumeScene::TakeSnapshot() {
  PlayState& play = Play();
  // Queued music wins over the current track, since it is what would have played next. Music in
  // the middle of a fade is remembered as 0, so it does not come back on leaving.
  const int queued = g_app.queued_music();
  if (queued > 0)
    remembered_music_ = queued;
  else if (g_app.sound_system().GetFadeState(g_app.music_handle()) != FADE_NONE)
    remembered_music_ = 0;
  else
    remembered_music_ = play.music_number;
  // The number is cleared only after it was read. A second snapshot with nothing queued would
  // therefore remember 0 and lose the track.
  play.music_number = 0;
  for (int i = 0; i < kRememberedSounds; ++i) {
    const char* name = play.sound_names[i + 1];
    // At most kPathNameSize - 1 bytes are copied, which leaves room for the terminator even when
    // the name fills its buffer.
    const size_t n = strnlen(name, kPathNameSize - 1);
    std::memcpy(remembered_sounds_[i], name, n);
    remembered_sounds_[i][n] = '\0';
  }
}

void VolumeScene::RestoreSnapshot(int stop_music) {
  StopAllSounds(false);
  PlayState& play = Play();
  for (int i = 0; i < kRememberedSounds; ++i)
    std::memcpy(play.sound_names[i + 1], remembered_sounds_[i], kPathNameSize);
  // Every channel that was stopped starts again.
  for (int i = 0; i < kStoppedAmbient; ++i)
    if (remembered_sounds_[i][0] != '\0') g_app.PlaySe(remembered_sounds_[i], AmbientChannel(i));
  if (remembered_music_ > 0) {
    // Track 99 still playing means the music test took over the stream, so it is stopped before
    // the remembered track starts. Other playing music runs on and only gets its number back,
    // which TakeSnapshot had cleared.
    if (g_app.IsBgmPlaying() && play.music_number == TEST_BGM_TRACK) {
      g_app.StopBgm(1);
      g_app.PlayBgm(remembered_music_, 1, 1);
    } else if (g_app.IsBgmPlaying()) {
      play.music_number = static_cast<uint8_t>(remembered_music_);
    } else {
      g_app.PlayBgm(remembered_music_, 1, 1);
    }
    if (g_app.music_handle() != 0)
      g_app.SetChannelVolume(g_app.music_handle(), Settings().music_volume, 0, 0);
  } else if (stop_music == 1) {
    g_app.StopBgm(1);
  }
  RestoreMovieVolume();
}

// Movies follow the music volume under the same master volume and mutes as
// when they start.
void VolumeScene::RestoreMovieVolume() {
  const SoundSettings& s = Settings();
  // A music mute replaces the volume with 0 before the master scaling, so a muted movie stays at 0
  // whatever the master volume is.
  g_app.movie_player().SetVolume(
      ToDsVolume(MasterScaled(s, s.music_mute == 1 ? 0 : s.music_volume)), -1);
}
