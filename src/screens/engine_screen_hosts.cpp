// engine_screen_hosts.cpp: the screens' hosts, each call forwarded to the
// global object that owns it.
#include "screens/screen_hosts.h"
#include "screens/screens_globals.h"

namespace {

// Connects the screens' abstract host interfaces to the engine's global objects, so that scenes
// depend on the interfaces alone. The four classes have no data members: a call passes straight to
// the script machine, text system, sound, effects, animation or weather object, and the state
// lives there. A few methods do slightly more, fixing arguments the screens have no say in, or
// turning a state into 1 or 0. EngineScreenHosts hands out one shared set of them, which the
// scenes' default constructors pass on.
class EngineScriptHost final : public ScreenScriptHost {
 public:
  void Run() override { g_scenario_vm.Run(0); }
  void SeekCase(int n) override { g_scenario_vm.SeekCase(n); }
  int ReplayFlag() override { return g_scenario_vm.replay_flag(); }
  int UnreadFlag() override { return g_scenario_vm.unread_flag(); }
  void RestoreEventAreas() override { g_scenario_vm.RestoreEventAreas(); }
  void RefreshFlagWindow() override {
    // Outside debug mode the call does nothing, so scenes can call it without checking the mode
    // themselves.
    if (g_scenario_vm.debug_mode()) g_flag_debug_window.Refresh();
  }
  DrawSurface* WorkSurface() override { return g_scenario_vm.WorkSurface(); }
  void Restart() override { g_scenario_vm.Restart(); }
  // The flag is narrowed to eight bits, so callers must stay within 0 to 255; 256 would arrive as
  // 0.
  void SetReplayMode(int flag) override { g_scenario_vm.SetReplayMode(static_cast<uint8_t>(flag)); }
  // This count comes from the define table, not from the script machine like the rest of the
  // class. The title divides by it to choose its music.
  int PictureNameCount() override { return g_define_table.PictureNameCount(); }
  int StartReplay(int n) override { return g_scenario_vm.StartReplay(n); }
};

// Everything here goes to the one text system, so the message window and the log share their state
// between scenes: a face or a scroll position set through one scene's host is what the next scene
// finds.
class EngineTextHost final : public ScreenTextHost {
 public:
  int PageReady() override { return g_text_system.page_ready(); }
  int DrawQueuedGlyphs(DrawSurface* target, int history_index) override {
    // The last argument is fixed at 0 and is not offered to the screens; the log drawing calls
    // below do the same with theirs.
    return g_text_system.DrawQueuedGlyphs(target, history_index, 0);
  }
  void BeginPage(DrawSurface* target, int style) override {
    g_text_system.BeginPage(target, style);
  }
  int RenderHistoryLine(int index) override { return g_text_system.RenderHistoryLine(index); }
  void ReplaceNewestEntry(const char* voice, const char* speaker, const char* text) override {
    g_text_system.ReplaceNewestEntry(voice, speaker, text);
  }
  void PlayLineVoice(int index) override { g_text_system.PlayLineVoice(index); }
  SurfaceRect TextRect() override { return g_text_system.text_rect(); }
  SurfaceRect MessageArea() override { return g_text_system.message_area(); }
  void SetFace(const char* face) override { g_text_system.SetFace(face); }
  void InitLogScreen() override { g_text_system.InitLogScreen(); }
  void DrawLogPage() override { g_text_system.DrawLogPage(0); }
  void DrawLogFrame(DrawSurface* target, int highlighted) override {
    g_text_system.DrawLogFrame(target, highlighted, 0, 0);
  }
  void DragLogScrollbar() override { g_text_system.DragLogScrollbar(); }
  void PlayLogVoiceForKey(int index) override { g_text_system.PlayLogVoiceForKey(index); }
  void SetDefaultWindowRect() override { g_text_system.SetDefaultWindowRect(); }
  void LogScrollToFirst() override { g_text_system.LogScrollToFirst(); }
  void LogScrollStep() override { g_text_system.LogScrollStep(); }
  void LogScrollToLast() override { g_text_system.LogScrollToLast(); }
  int LogScroll() override { return g_text_system.log_scroll(); }
  void SetLogScroll(int scroll) override { g_text_system.SetLogScroll(scroll); }
  void FreeLines() override { g_text_system.FreeLines(); }
};

// Music, voices, effects and movies go through the application object. Only ChannelPlaying reaches
// past it to the sound system, because it has to check the system's state first.
class EngineSoundHost final : public ScreenSoundHost {
 public:
  int VoicePlaying() override { return g_app.VoicePlaying(); }
  int ChannelPlaying(uint32_t handle) override {
    DSoundSystem& sound = g_app.sound_system();
    // The order matters: the handle is looked up only once the sound system is initialised. Before
    // that, each channel counts as silent and the answer is 0.
    return sound.IsInitialised() && sound.IsPlaying(handle) ? 1 : 0;
  }
  void SetChannelVolume(uint32_t handle, int volume) override {
    g_app.SetChannelVolume(handle, volume, 0, 0);
  }
  void StopVoice() override { g_app.StopVoice(); }
  void PlayEffectSound(const char* name, int second) override {
    g_app.PlayEffectSound(name, second);
  }
  int PollMovie() override { return g_app.PollMovie(); }
  void StopMovies(int n) override { g_app.StopMovies(n); }
  void CloseMovie() override { g_app.CloseMovie(); }
  void UpdateBgmStream() override { g_app.UpdateBgmStream(); }
  void BgmService(int force) override { g_app.BgmService(force); }
  void StopEffectA() override { g_app.StopEffectA(); }
  void StopEffectB() override { g_app.StopEffectB(); }
  void StopAllSe() override { g_app.StopAllSe(); }
  void ClearNextBgm() override { g_app.ClearNextBgm(); }
  void FadeBgm(int seconds) override { g_app.FadeBgm(seconds); }
  void StopBgm(int force) override { g_app.StopBgm(force); }
  void PlayBgm(int number, int loop, int force_record) override {
    g_app.PlayBgm(number, loop, force_record);
  }
};

// Serves three different globals behind one interface: the effect player for transitions, the
// animation system for the cursor and animations, and the particle effect for the weather.
class EnginePictureHost final : public ScreenPictureHost {
 public:
  void PlayTransition(DrawSurface* source, int effect, const SurfaceRect* rect) override {
    // The one rectangle is passed for both rectangle arguments, so a screen cannot give two
    // different ones. A null pointer is likewise passed on twice.
    g_effect_player.Play(source, effect, nullptr, rect, rect);
  }
  void ShowCursor(DrawSurface* surface) override { g_anime_system.ShowCursor(surface); }
  void HideCursor() override { g_anime_system.HideCursor(); }
  void EraseCursor(DrawSurface* surface) override { g_anime_system.EraseCursor(surface); }
  void DrawCursor() override { g_anime_system.DrawCursor(); }
  void FrameHook() override { g_anime_system.FrameHook(); }
  void UpdateFullAnime() override { g_anime_system.UpdateFullAnime(); }
  void StopMepachi(int slot) override { g_anime_system.StopMepachi(slot); }
  // Any type other than 0 counts as active weather, and the type itself is not revealed to the
  // screens.
  int WeatherActive() override { return g_particle_effect.type() != 0 ? 1 : 0; }
  void UpdateWeather() override { g_particle_effect.Update(); }
  void DrawWeatherSprites() override { g_particle_effect.DrawSprites(); }
  void DrawWeather() override { g_particle_effect.Draw(); }
  void StopWeather() override { g_particle_effect.Stop(); }
};

}  // namespace

ScreenHosts EngineScreenHosts() {
  // Function statics are built on the first call and last until the program ends, so the pointers
  // stay valid however often scenes are made and destroyed. Each call returns the same four
  // objects.
  static EngineScriptHost script;
  static EngineTextHost text;
  static EngineSoundHost sound;
  static EnginePictureHost picture;
  // The values fill ScreenHosts by position, so their order has to follow the order of its
  // members.
  return {&script, &text, &sound, &picture};
}
