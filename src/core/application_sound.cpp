// application_sound.cpp: the sound and movie front-end of the Application.
// The music service that the main loop and the window procedure call is here;
// the rest are thin until the sound front-end is built on them.
#include <cstdio>
#include <cstring>

#include "core/application.h"

int Application::VoiceVolume(const char*) { return 100; }
void Application::SetChannelVolume(SoundHandle, int, uint8_t, uint8_t) {}

void Application::ApplyPendingFrequency(SoundHandle handle, int hz) {
  if (hz < 0) hz = pending_frequency_;
  if (hz < 0) return;
  if (sound_system_.IsInitialised()) sound_system_.ChangeFrequency(handle, hz);
  pending_frequency_ = -1;
}

int Application::LoadVoiceChannel(const char*) { return 0; }
void Application::PlayVoice(const char*, int) { ApplyPendingFrequency(CHANNEL_VOICE, -1); }
void Application::StopVoice() {}
void Application::PlayEffectSound(const char*, int) {}
void Application::StopEffectA() {}
void Application::StopEffectB() {}
void Application::PlaySe(const char*, SoundHandle handle) { ApplyPendingFrequency(handle, -1); }
void Application::StopSe(SoundHandle) {}
void Application::StopAllSe() {}
void Application::RestartChannelSilently(SoundHandle) {}
void Application::PlayFlagWindowSound() {}
void Application::PlayBgm(int, int, int) {}

void Application::BgmService(int force) {
  if (!force && IsBgmPlaying()) return;
  if (queued_music_ <= 0) return;
  // Starting queued tracks comes with the music front-end; nothing is left waiting.
  queued_music_ = -1;
}

int Application::LocateBgm(char* out, const char* file_name) {
  if (!out || !file_name) return 0;
  std::snprintf(out, 260, "%s\\bgm\\%s", program_folder_.CStr(), file_name);
  return 0;
}

void Application::FadeBgm(int) {}

void Application::StopBgm(int /*force*/) {
  if (music_handle_ != 0 && sound_system_.IsInitialised()) sound_system_.Stop(music_handle_);
  queued_music_ = -1;
}

int Application::IsBgmPlaying() {
  return music_handle_ != 0 && sound_system_.IsInitialised() ? sound_system_.IsPlaying(music_handle_) : 0;
}

void Application::UpdateBgmStream() {
  if (music_handle_ != 0 && sound_system_.IsInitialised()) sound_system_.Update(music_handle_);
}

void Application::ClearNextBgm() {}
int Application::PlayMovie(const char*, const int32_t*, int) { return 1; }
int Application::PlayMovieRecorded(const char*, const int32_t*, int) { return 1; }
void Application::InitMovie() {}
int Application::PollMovie() { return 0; }
void Application::SetMovieRate(int, int) {}
void Application::ToggleMoviePause() {}
void Application::StopMovies(int) {}
void Application::CloseMovie() {}
