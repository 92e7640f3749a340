// application_sound.cpp: the sound front-end of the Application: where a
// sound is looked for, which fixed channel it uses, which of the player's
// volumes and mutes applies, the speaker switches, and how one music track
// hands over to the next.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/application.h"
#include "core/globals.h"
#include "core/sound_volume.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace {

// Finds sound files by name or track number, loads them on the sound system and gives them the
// volume that the player's settings leave. Voices and effects go through LoadByLookup, are
// started, then pass through SetChannelVolume and ApplyPendingFrequency. Music has one stream at a
// time in music_handle_: PlayBgm starts a track when nothing plays, otherwise it queues the number
// and lets the old track fade, and BgmService starts the queued one once the old has ended. The
// play state keeps the music number and the effect names.
constexpr int kVoiceNameLength = 8;
constexpr int kNoSpeaker = -1;
// Speaker of the voice letters 'a'..'x' (u, v, w and x all name speaker 20).
constexpr int kSpeakerOfLetter[24] = {0,  1, 2,  3,  5,  4,  7,  8,  19, 13, 9,  11,
                                      10, 6, 12, 18, 15, 17, 16, 14, 20, 20, 20, 20};

constexpr int kFirstSeIndex = 5;
constexpr int kLastSeIndex = 25;
constexpr int kSeCount = kLastSeIndex - kFirstSeIndex + 1;
// Index 5 therefore has its name in entry 1, and index 25 in entry 21.
constexpr int kSeRecordOffset = 4;  // channel index c keeps its name in sound name c - 4

// Category of the further channels; kOwnIndex means c - 5.
constexpr int kOwnIndex = -1;
struct CategoryRow {
  int first;
  int last;
  int category;
};
// The rows cover 5 to 25 without a gap, so an index that passes IsSeIndex cannot get -1 and is fit
// to index the category arrays. Index 12 gives 6, index 13 gives 8 and index 25 gives 20.
constexpr CategoryRow kCategories[] = {
    {5, 8, 0}, {9, 9, 4}, {10, 10, 5}, {11, 12, 6}, {13, 25, kOwnIndex}};

constexpr int kFadeSecondsOnChange = 3;
constexpr uint32_t kTrackChangeWaitMs = 100;
constexpr int32_t kClearedNextVolume = -9999;
constexpr const char* kFlagWindowSound = "flagwindow.wav";

SoundSettings& Settings() { return g_system_data.payload().sound_current; }
PlayState& Play() { return g_save_store.current().play; }
bool Replaying() { return g_scenario_vm.replay_flag() != 0; }

// The last of exactly eight characters picks the speaker: a final 'e' reads table entry 4, which
// is speaker 5. Any other length or ending, capitals included, has no speaker.
int SpeakerOf(const char* name) {
  if (!name || std::strlen(name) != kVoiceNameLength) return kNoSpeaker;
  const char c = name[kVoiceNameLength - 1];
  return c >= 'a' && c <= 'x' ? kSpeakerOfLetter[c - 'a'] : kNoSpeaker;
}

// The channel index sits above the low 16 bits: 0x00050000 gives 5.
int ChannelIndex(SoundHandle handle) { return static_cast<int>(handle >> 16); }
bool IsSeIndex(int c) { return c >= kFirstSeIndex && c <= kLastSeIndex; }

// The category of a further channel, -1 for any other.
int CategoryOf(int c) {
  for (const CategoryRow& row : kCategories)
    if (c >= row.first && c <= row.last)
      return row.category == kOwnIndex ? c - kFirstSeIndex : row.category;
  return -1;
}

// Tens and units digits of a music number.
std::string TrackName(int number) {
  // Two digits hold 0 to 99 only; 7 becomes "07".
  const char name[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10),
                        '\0'};
  return name;
}

}  // namespace

// A name without a speaker is allowed even while voices are muted. PlaySe asks here too, so a
// looped sound named like a voice follows the voice switches.
int VoiceAllowed(const char* name) {
  const int speaker = SpeakerOf(name);
  if (speaker == kNoSpeaker) return 1;
  return g_system_data.payload().voice_off[speaker] == 1 || Settings().voice_mute == 1 ? 0 : 1;
}

// Names from scripts and save records become paths: they stay inside their
// folder (no separator, no "..", no drive) and fit a record's name field.
bool Application::UsableDataName(const char* name) {
  if (!name || !*name || std::strlen(name) >= static_cast<size_t>(kPathNameSize)) return false;
  if (!platform::IsSafeDataName(name)) return false;
  for (const char* p = name; *p; ++p) {
    // In Shift-JIS the second byte of a character can have the value of a backslash (0x83 0x5C is
    // one character), so both bytes are skipped together. Without this, valid Japanese names would
    // be refused.
    if (platform::IsLeadByte(*p) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/') return false;
  }
  return true;
}

int Application::VoiceVolume(const char* name) {
  if (!name || std::strlen(name) != kVoiceNameLength) return 100;
  const char c = name[kVoiceNameLength - 1];
  return c >= 'a' && c <= 'x' ? Settings().voice_volume : 100;
}

// The first matching test picks the mute, and a handle that matches none is not muted. Volume is
// on the player's scale here; the master volume is applied before the conversion for the sound
// system.
void Application::SetChannelVolume(SoundHandle handle, int volume, uint8_t use_given_mute,
                                   uint8_t given_mute) {
  const SoundSettings& s = Settings();
  const int c = ChannelIndex(handle);
  uint8_t mute = 0;
  if (use_given_mute)
    mute = given_mute;
  else if (handle == CHANNEL_VOICE)
    mute = s.voice_mute;
  else if (handle == CHANNEL_EFFECT_A || handle == CHANNEL_EFFECT_B)
    mute = s.effect_mute;
  else if (IsSeIndex(c))
    mute = s.category_mute[CategoryOf(c)];
  else if (music_handle_ != 0 && handle == music_handle_)
    mute = s.music_mute;
  if (mute == 1) volume = 0;
  int v = MasterScaled(s, volume);
  // Tested again because a caller's given_mute of 0 bypasses the test above; a muted voice channel
  // stays silent even then.
  if (handle == CHANNEL_VOICE && s.voice_mute == 1) v = 0;
  sound_system_.SetVolume(handle, ToDsVolume(v));
}

void Application::ApplyPendingFrequency(SoundHandle handle, int hz) {
  // A negative hz asks for the pending frequency, which is used once and then cleared to -1. With
  // nothing pending the channel is left as it is.
  if (hz < 0) hz = pending_frequency_;
  if (hz < 0) return;
  sound_system_.ChangeFrequency(handle, hz);
  pending_frequency_ = -1;
}

int Application::LoadByLookup(SoundHandle handle, const char* name) {
  if (!UsableDataName(name)) return 0;
  const std::string folder = voice_folder_.CStr();
  // With a sound pack the bare .eog name is tried first, then the voice folder's .eog and .wav.
  // Without one the order is the folder's .wav, then its .eog.
  const std::string candidates[] = {
      sound_pack_found_ ? std::string(name) + ".eog" : folder + name + ".wav",
      folder + name + ".eog",
      folder + name + ".wav",
  };
  for (size_t i = 0; i < std::size(candidates); ++i) {
    if (i == 2 && !sound_pack_found_) break;  // the first candidate was this file
    if (sound_system_.LoadSound(handle, candidates[i].c_str()) == 1) return 1;
  }
  return 0;
}

int Application::LoadVoiceChannel(const char* name) { return LoadByLookup(CHANNEL_VOICE, name); }

void Application::PlayVoice(const char* name, int loop) {
  if (!VoiceAllowed(name)) return;
  if (LoadByLookup(CHANNEL_VOICE, name)) {
    if (loop)
      sound_system_.PlayLoop(CHANNEL_VOICE, 0);
    else
      sound_system_.Play(CHANNEL_VOICE);
    SetChannelVolume(CHANNEL_VOICE, VoiceVolume(name), 0, 0);
  }
  // Reached even when loading failed, so the pending frequency is not carried over to a later
  // sound.
  ApplyPendingFrequency(CHANNEL_VOICE, -1);
}

void Application::StopVoice() {
  // PlayVoice sets the volume anew after loading, so this minimum does not outlast the next voice.
  sound_system_.SetVolume(CHANNEL_VOICE, DSBVOLUME_MIN);
  sound_system_.Stop(CHANNEL_VOICE);
}

// The second channel carries the looped effect: the scenario's loop and the
// load-time restore both start it here, so it always loops.
void Application::PlayEffectSound(const char* name, int second_channel) {
  const SoundHandle channel = second_channel ? CHANNEL_EFFECT_B : CHANNEL_EFFECT_A;
  if (LoadByLookup(channel, name)) {
    if (second_channel)
      sound_system_.PlayLoop(channel, 0);
    else
      sound_system_.Play(channel);
    SetChannelVolume(channel, Settings().effect_volume, 0, 0);
  }
  ApplyPendingFrequency(channel, -1);
}

void Application::StopEffectA() {
  sound_system_.SetVolume(CHANNEL_EFFECT_A, DSBVOLUME_MIN);
  sound_system_.Stop(CHANNEL_EFFECT_A);
}

void Application::StopEffectB() {
  sound_system_.SetVolume(CHANNEL_EFFECT_B, DSBVOLUME_MIN);
  sound_system_.Stop(CHANNEL_EFFECT_B);
}

void Application::PlaySe(const char* name, SoundHandle handle) {
  if (!VoiceAllowed(name)) return;
  if (LoadByLookup(handle, name)) {
    sound_system_.PlayLoop(handle, 0);
    // A handle outside the further channels has no category and takes the effect volume instead.
    const int category = CategoryOf(ChannelIndex(handle));
    SetChannelVolume(
        handle, category >= 0 ? Settings().category_volume[category] : Settings().effect_volume, 0,
        0);
  }
  ApplyPendingFrequency(handle, -1);
}

void Application::StopSe(SoundHandle handle) {
  sound_system_.SetVolume(handle, DSBVOLUME_MIN);
  sound_system_.Stop(handle);
  const int c = ChannelIndex(handle);
  // Clearing the name takes the stopped sound out of the play state; index 5 clears entry 1.
  if (IsSeIndex(c)) Play().sound_names[c - kSeRecordOffset][0] = '\0';
}

void Application::StopAllSe() {
  // Each step of 0x10000 moves on by one channel index, 21 in all.
  for (int k = 0; k < kSeCount; ++k)
    StopSe(CHANNEL_SE_FIRST + static_cast<SoundHandle>(k) * 0x10000u);
}

// Nothing here raises the volume again; the loop runs at the minimum until SetChannelVolume or
// another volume call.
void Application::RestartChannelSilently(SoundHandle handle) {
  sound_system_.SetVolume(handle, DSBVOLUME_MIN);
  sound_system_.Stop(handle);
  sound_system_.PlayLoop(handle, 0);
}

void Application::PlayFlagWindowSound() {
  sound_system_.LoadSoundChannel3((std::string(voice_folder_.CStr()) + kFlagWindowSound).c_str());
  sound_system_.Play(CHANNEL_EFFECT_A);
}

// The program's bgm folder comes before the disc. The buffer must hold kPathNameSize bytes. Go by
// the result, not the text: when the last check fails, out still holds the disc path.
int Application::LocateBgm(char* out, const char* file_name) {
  if (!out) return 0;
  out[0] = '\0';
  if (!UsableDataName(file_name)) return 0;
  const int n = std::snprintf(out, kPathNameSize, "%s\\bgm\\%s", program_folder_.CStr(), file_name);
  // snprintf returns the length it needed, so a path that was cut short is caught here rather than
  // opened.
  if (n < 0 || n >= kPathNameSize) {
    out[0] = '\0';
    return 0;
  }
  if (platform::FileExists(out)) return 1;
  const std::string disc = DiscPath("bgm", file_name);
  if (disc.empty() || disc.size() >= static_cast<size_t>(kPathNameSize)) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, disc.c_str(), disc.size() + 1);
  return platform::FileExists(out) ? 1 : 0;
}

int Application::FindTrack(int number, char* path) {
  if (number < 0 || number >= kMusicNumberLimit) return 0;
  const std::string name = TrackName(number);
  return LocateBgm(path, (name + ".eog").c_str()) || LocateBgm(path, (name + ".wav").c_str());
}

void Application::StartTrack(const char* path, int number, int loop, bool record) {
  // Every track has a stream of its own; the old one goes whatever length it
  // reported (a bare Ogg stream reports none), so no channel is left behind.
  if (music_handle_ != 0) sound_system_.ReleaseSound(music_handle_);
  music_handle_ = sound_system_.PrepareBuffer(sound_system_.CreateStream(path));
  // The new handle must already be in music_handle_, since SetChannelVolume knows the music by
  // that comparison and would otherwise miss its mute. Setting the volume before play starts
  // avoids a burst at the wrong level.
  SetChannelVolume(music_handle_, Settings().music_volume, 0, 0);
  if (record) Play().music_number = static_cast<uint8_t>(number);
  if (loop == 1)
    sound_system_.PlayLoop(music_handle_, 0);
  else
    sound_system_.Play(music_handle_);
}

void Application::PlayBgm(int number, int loop, int force_record) {
  PlayState& play = Play();
  // A track that has ended no longer counts as current, so asking for its number again starts it
  // afresh.
  if (!IsBgmPlaying()) play.music_number = 0;
  // Number 0 means no music: it stops whatever plays rather than looking for a track "00".
  const bool unchanged =
      play.music_number == number && sound_system_.GetFadeState(music_handle_) == FADE_NONE;
  if (number != 0 && !unchanged) {
    char path[kPathNameSize];
    // With no file for the number, the present music and any queued track stay as they are.
    if (!FindTrack(number, path)) return;
    platform::Sleep(kTrackChangeWaitMs);
    // Asked again because the old track may have ended during the wait.
    if (IsBgmPlaying()) {
      queued_music_ = number;
      queued_loop_ = loop;
      // A fade already under way is not started over; only the queued number changes, so the
      // latest request wins.
      if (sound_system_.GetFadeState(music_handle_) == FADE_NONE) FadeBgm(kFadeSecondsOnChange);
    } else {
      StartTrack(path, number, 1, force_record == 1 || !Replaying());
    }
  }
  if (number == 0) StopBgm(1);
  ApplyPendingFrequency(music_handle_, -1);
}

// Without force this waits for the playing track to end; with force the queued track replaces it
// at once, StartTrack releasing the old stream.
void Application::BgmService(int force) {
  if (!force) {
    if (IsBgmPlaying()) return;
    Play().music_number = 0;
  }
  if (queued_music_ <= 0) return;
  char path[kPathNameSize];
  if (!FindTrack(queued_music_, path)) {
    // Dropping the number keeps later calls from searching for the same absent file.
    queued_music_ = -1;
    return;
  }
  StartTrack(path, queued_music_, queued_loop_, true);
  ApplyPendingFrequency(music_handle_, -1);
  queued_music_ = -1;
}

void Application::FadeBgm(int seconds) {
  if (music_handle_ != 0 && IsBgmPlaying()) sound_system_.FadeOutChecked(music_handle_, seconds);
}

void Application::StopBgm(int force) {
  if (music_handle_ != 0) sound_system_.Stop(music_handle_);
  // In a replay the recorded number survives unless the caller forces it.
  if (force == 1 || !Replaying()) Play().music_number = 0;
  // Without this BgmService would start the queued track after the stop.
  queued_music_ = -1;
}

int Application::IsBgmPlaying() {
  return music_handle_ != 0 ? sound_system_.IsPlaying(music_handle_) : 0;
}

void Application::UpdateBgmStream() {
  if (music_handle_ != 0) sound_system_.Update(music_handle_);
}

void Application::ClearNextBgm() {
  sound_system_.QueueNext(music_handle_, "", kClearedNextVolume, 1);
}
