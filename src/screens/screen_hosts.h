// screen_hosts.h: what the screens ask of the layers that are not theirs, by
// role: the interpreter, the message window, the sound and movie front-end,
// and the pictures (transitions, wait cursor, face animation, weather). The
// engine's hosts forward to the global objects; tests give recording fakes.
#pragma once

#include <cstdint>

#include "graphics/surface_rect.h"

class DrawSurface;

class ScreenScriptHost {
 public:
  virtual ~ScreenScriptHost() = default;
  virtual void Run() = 0;  // ScenarioVM::Run (0)
  virtual void SeekCase(int n) = 0;
  virtual int ReplayFlag() = 0;
  virtual int UnreadFlag() = 0;
  virtual void RestoreEventAreas() = 0;
  // Shows the flags again in the debug flag window while debugging.
  virtual void RefreshFlagWindow() = 0;
  // The interpreter's composed picture, null while it has none.
  virtual DrawSurface* WorkSurface() = 0;
  virtual void Restart() = 0;
  virtual void SetReplayMode(int flag) = 0;
  // How many CG pictures the define table names.
  virtual int PictureNameCount() = 0;
  // ScenarioVM::StartReplay: 1 when replay scene n started.
  virtual int StartReplay(int n) = 0;
};

class ScreenTextHost {
 public:
  virtual ~ScreenTextHost() = default;
  virtual int PageReady() = 0;
  // The next glyph step of the page; 1 while glyphs remain.
  virtual int DrawQueuedGlyphs(DrawSurface* target, int history_index) = 0;
  virtual void BeginPage(DrawSurface* target, int style) = 0;
  virtual int RenderHistoryLine(int index) = 0;
  virtual void ReplaceNewestEntry(const char* voice, const char* speaker, const char* text) = 0;
  virtual void PlayLineVoice(int index) = 0;
  virtual SurfaceRect TextRect() = 0;
  virtual SurfaceRect MessageArea() = 0;
  virtual void SetFace(const char* face) = 0;
  virtual void InitLogScreen() = 0;
  virtual void DrawLogPage() = 0;
  virtual void DrawLogFrame(DrawSurface* target, int highlighted) = 0;
  virtual void DragLogScrollbar() = 0;
  virtual void PlayLogVoiceForKey(int index) = 0;
  virtual void SetDefaultWindowRect() = 0;
  virtual void LogScrollToFirst() = 0;
  virtual void LogScrollStep() = 0;
  virtual void LogScrollToLast() = 0;
  virtual int LogScroll() = 0;
  virtual void SetLogScroll(int scroll) = 0;
  virtual void FreeLines() = 0;
};

class ScreenSoundHost {
 public:
  virtual ~ScreenSoundHost() = default;
  virtual int VoicePlaying() = 0;
  virtual int ChannelPlaying(uint32_t handle) = 0;
  // Application::SetChannelVolume with the channel's own mute.
  virtual void SetChannelVolume(uint32_t handle, int volume) = 0;
  virtual void StopVoice() = 0;
  virtual void PlayEffectSound(const char* name, int second_channel) = 0;
  virtual int PollMovie() = 0;
  virtual void StopMovies(int n) = 0;
  virtual void CloseMovie() = 0;
  virtual void UpdateBgmStream() = 0;
  virtual void BgmService(int force) = 0;
  virtual void StopEffectA() = 0;
  virtual void StopEffectB() = 0;
  virtual void StopAllSe() = 0;
  virtual void ClearNextBgm() = 0;
  virtual void FadeBgm(int seconds) = 0;
  virtual void StopBgm(int force) = 0;
  virtual void PlayBgm(int number, int loop, int force_record) = 0;
};

class ScreenPictureHost {
 public:
  virtual ~ScreenPictureHost() = default;
  // EffectPlayer::Play without parameters; a null rectangle is the player's
  // default (the picture below the status strip).
  virtual void PlayTransition(DrawSurface* source, int effect, const SurfaceRect* rect) = 0;
  virtual void ShowCursor(DrawSurface* surface) = 0;
  virtual void HideCursor() = 0;
  virtual void EraseCursor(DrawSurface* surface) = 0;
  virtual void DrawCursor() = 0;
  virtual void FrameHook() = 0;
  virtual void UpdateFullAnime() = 0;
  virtual void StopMepachi(int slot) = 0;
  virtual int WeatherActive() = 0;
  virtual void UpdateWeather() = 0;       // ParticleEffect::Update
  virtual void DrawWeatherSprites() = 0;  // ParticleEffect::DrawSprites
  virtual void DrawWeather() = 0;         // ParticleEffect::Draw
  virtual void StopWeather() = 0;
};

struct ScreenHosts {
  ScreenScriptHost* script;
  ScreenTextHost* text;
  ScreenSoundHost* sound;
  ScreenPictureHost* picture;
};

// The hosts that forward to the engine's global objects.
ScreenHosts EngineScreenHosts();
