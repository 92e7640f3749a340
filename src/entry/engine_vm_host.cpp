// engine_vm_host.cpp: the engine's VmHost, forwarding to the global objects.
// Parts of the engine that do not exist yet answer as an empty program would.
#include "entry/engine_vm_host.h"

#include "core/scene.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "screens/screens_globals.h"
#include "script/fatal_exit.h"

namespace {

// A page never holds this many glyph steps; the bound only guards the loop.
constexpr int kGlyphStepLimit = 100000;

// Gives the scenario interpreter its access to the engine: the single EngineHost that EngineVmHost
// returns turns VmHost calls into calls on the global objects for saves, input, sound, animation,
// text and drawing. Most calls pass straight through. The others look up a scene or renderer that
// may be missing, turn a relative wait into an absolute time, or run several steps in order. The
// scenario window's handle is kept beside the class, set by start-up and read by the window-line
// methods.
Scene* GameScene() { return g_app.GetScene(SCENE_GAME); }

// Nothing here resets the handle when the window closes, so a nonzero value does not prove the
// window still exists; SceneWindowOpen asks IsDialog instead.
platform::WindowHandle g_scenario_debug_window = 0;

class EngineHost : public VmHost {
 public:
  // Returned by reference, so the interpreter's writes land directly in the store's live record;
  // System() does the same for the system payload.
  SaveRecord& CurrentRecord() override { return g_save_store.current(); }
  const SaveRecord* Slot(int index) override { return g_save_store.slot(index); }
  SystemDataPayload& System() override { return g_system_data.payload(); }
  void SaveSystemData() override { g_system_data.Save(); }
  void ClearCurrentRecord() override { g_save_store.ClearCurrent(); }
  int SaveToSlot(int index) override { return g_save_store.SaveSlot(index); }

  // Takes at most one message and returns at once when none waits. Dispatching can reach WndProc,
  // so the input code and the scene may have changed when this returns.
  void PumpOneMessage() override {
    platform::Message msg;
    if (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
  }
  void UpdateInput() override { g_input.Update(); }
  int HasKey() override { return g_input.HasKey(); }
  int GetKey() override { return g_input.GetKey(); }
  void ClearKey() override { g_input.ClearKey(); }
  int CurrentScene() override { return g_app.current_scene(); }
  // A current scene without an object reads as mode 0, which a caller cannot tell from a real mode
  // 0.
  int GetSceneMode() override {
    Scene* scene = g_app.GetScene(g_app.current_scene());
    return scene ? scene->GetMode() : 0;
  }
  void SetSceneMode(int mode) override {
    if (Scene* scene = g_app.GetScene(g_app.current_scene())) scene->SetMode(mode);
  }
  // The switch is requested before Enter runs. An index without a scene object, such as 2 in the
  // scene table, still goes to SetScene; only Enter is skipped.
  void SetScene(int index, bool enter) override {
    g_app.SetScene(index);
    if (Scene* scene = g_app.GetScene(index); scene && enter) scene->Enter();
  }
  // Stores an absolute time: with the clock at 10000, a wait of 500 sets the deadline to 10500.
  void SetWaitDeadline(uint32_t ms_from_now) override {
    g_app.SetWaitDeadline(platform::TimeGetTime() + ms_from_now);
  }
  // Folds any nonzero value to 1, so 5 and 1 switch the wait on alike.
  void SetScriptWait(int on) override { g_app.SetWaitOn(on ? 1 : 0); }
  void HideCursor() override { g_anime_system.HideCursor(); }
  void ShowMessageBox(const char* text, const char* caption) override {
    ShowEngineMessageBox(text, caption ? caption : g_app.title().CStr(), 0);
  }
  void DisableHitAreas() override { g_input.DisableHitAreas(); }
  void SetHitArea(int index, int x, int y, int width, int height) override {
    g_input.SetHitArea(index, x, y, width, height);
  }

  void PlayBgm(int number, int loop, int force_record) override {
    g_app.PlayBgm(number, loop, force_record);
  }
  void StopBgm(int force) override { g_app.StopBgm(force); }
  void FadeBgm(int seconds) override { g_app.FadeBgm(seconds); }
  // Asks about CHANNEL_EFFECT_A alone: a sound that plays only on another channel still gives 0.
  int IsSoundEffectPlaying() override {
    return g_app.sound_system().IsPlaying(CHANNEL_EFFECT_A) ? 1 : 0;
  }
  void PlayEffectSound(const char* name, int second_channel) override {
    g_app.PlayEffectSound(name, second_channel);
  }
  void StopEffectB() override { g_app.StopEffectB(); }
  void PlaySe(const char* name, uint32_t handle) override { g_app.PlaySe(name, handle); }
  void StopSe(uint32_t handle) override { g_app.StopSe(handle); }
  void PlayVoice(const char* name, int loop) override { g_app.PlayVoice(name, loop); }
  void StopVoice() override { g_app.StopVoice(); }
  void UpdateBgmStream() override { g_app.UpdateBgmStream(); }
  void InitMovie() override { g_app.InitMovie(); }
  int PlayMovie(const char* name, const int32_t* rect, int slot) override {
    return g_app.PlayMovie(name, rect, slot);
  }
  int PlayMovieRecorded(const char* name, const int32_t* rect, int slot) override {
    return g_app.PlayMovieRecorded(name, rect, slot);
  }
  int PollMovie() override { return g_app.PollMovie(); }
  void SetMovieRate(int slot, int tenths) override { g_app.SetMovieRate(slot, tenths); }
  void ToggleMoviePause() override { g_app.ToggleMoviePause(); }
  void StopMovies(int n) override { g_app.StopMovies(n); }
  void CloseMovie() override { g_app.CloseMovie(); }

  void StopMouthAnimations() override { g_anime_system.StopKutiAll(); }
  // The -1 takes the place of a layer index, so StopBlinkAnimation(-1) would do exactly the same
  // as this call.
  void StopBlinkAnimations() override { g_anime_system.StopMepachi(-1); }
  void StopBlinkAnimation(int layer) override { g_anime_system.StopMepachi(layer); }
  void StopFullAnimations() override { g_anime_system.StopFullAnimeAll(); }
  void StartBlinkTimer(int layer, const char* name, Surface* sheet, int32_t layer_x) override {
    g_anime_system.StartBlinkTimer(layer, name, sheet, layer_x);
  }
  void SetMepachiTime(int32_t base, int32_t random, int32_t third) override {
    g_anime_system.SetMepachiTime(base, random, third);
  }
  void ReleaseAnimationSheet(const Surface* picture) override {
    g_anime_system.ReleaseSheet(picture);
  }
  void StartWeather(int type) override { g_particle_effect.Start(type); }
  void StopWeather() override { g_particle_effect.Stop(); }
  void RequestWeatherStop() override { g_particle_effect.RequestStop(); }
  int LoadWeatherMask(const char* name) override { return g_particle_effect.LoadImage(name); }
  void RefreshWeather() override { g_particle_effect.Refresh(); }
  void OpenChoiceMenu(int count) override {
    const SurfaceRect whole{0, 0, kScreenWidth, kScreenHeight};
    g_choice_menu.Open(g_app.screen(), &whole, count, 0);
  }
  void SetChoice(int index, const char* text) override { g_choice_menu.SetChoice(index, text); }
  void PushMessage(const char* voice, const char* speaker, const char* message,
                   std::string* face) override {
    g_text_system.PushMessage(voice, speaker, message, face);
  }
  void BeginMessagePage() override {
    g_text_system.RenderHistoryLine(0);
    g_text_system.BeginPage();
  }
  void StartSpeakerAnimation(const char* face) override { g_define_table.StartSpeakerAnime(face); }
  // Can be null; Present below tests the same pointer before using it.
  Renderer* PictureRenderer() override { return g_app.renderer(); }
  DrawSurface* Screen() override { return g_app.screen(); }
  int LoadPicture(Surface* surface, const char* name) override {
    return g_app.LoadImage(surface, name);
  }
  void Present(const SurfaceRect* rect) override {
    if (Renderer* renderer = g_app.renderer()) renderer->Present(rect);
  }
  int PlayEffect(DrawSurface* source, int effect, const EffectParams* params,
                 const SurfaceRect* source_rect, const SurfaceRect* dest_rect) override {
    return g_effect_player.Play(source, effect, params, source_rect, dest_rect);
  }
  // This and the two drawing calls below go to the SCENE_GAME object whichever scene is current,
  // and draw nothing when that object does not exist.
  void DrawStatusBar(int kind, DrawSurface* target) override {
    if (Scene* game = GameScene()) game->DrawStatusBar(kind, target);
  }
  void DrawBottomPanel(int mode, DrawSurface* target, int background_kind) override {
    if (Scene* game = GameScene()) game->DrawBottomPanel(mode, nullptr, target, background_kind);
  }
  void DrawMenuButtons(DrawSurface* target, int hovered, uint8_t toggle0_on,
                       uint8_t toggle1_on) override {
    if (Scene* game = GameScene())
      game->DrawMenuButtons(target, hovered, -1, toggle0_on, toggle1_on);
  }
  int BitsPerPixel() override { return g_app.bits_per_pixel(); }
  void SetFullColour(int on) override { g_app.SetFullColour(on); }

  void FreeMessageHistory() override { g_text_system.FreeLines(); }
  void SetTextWindowMode(int mode) override { g_text_system.SetMode(mode); }
  void FinishMessagePage(DrawSurface* target) override {
    g_text_system.BeginPage(nullptr, 0);
    // The work happens in the loop condition: DrawQueuedGlyphs is called until it returns 0, or
    // 100000 times at most. If three calls return nonzero, the fourth ends the loop.
    for (int i = 0; i < kGlyphStepLimit && g_text_system.DrawQueuedGlyphs(target, -1, 0); ++i) {}
  }
  void SetMessageFontSize(int size) override {
    // The size is set first, so that ResetLine runs with the new one in place.
    g_text_system.SetSize(size);
    g_text_system.ResetLine();
  }
  void SetMessageFontFace(const char* face) override { g_text_system.SetString(face); }
  void AddMessageFontFace(const char* face) override { g_text_system.AddFontFace(face); }
  const char* MessageFace() override { return g_text_system.message_font(0).CStr(); }

  void OnFlagChanged(uint8_t tag, int number) override {
    g_flag_debug_window.OnFlagChanged(tag, number);
  }
  // Closed by the scenario writer, it stays closed: the lines go nowhere.
  bool SceneWindowOpen() override { return platform::IsDialog(g_scenario_debug_window); }
  void SetSceneWindowLine(int control_id, const char* text) override {
    platform::SetDlgItemText(g_scenario_debug_window, control_id, text);
  }
  void SetSoundLabel(int index, const char* text) override {
    g_flag_debug_window.SetLabel(index, text);
  }
};

}  // namespace

void SetScenarioDebugWindow(platform::WindowHandle dialog) { g_scenario_debug_window = dialog; }
platform::WindowHandle ScenarioDebugWindow() { return g_scenario_debug_window; }

// The host is built on the first call and lasts until the program exits, so the pointer start-up
// gives to the interpreter stays valid while the main loop runs.
VmHost& EngineVmHost() {
  static EngineHost host;
  return host;
}
