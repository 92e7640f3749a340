// engine_save_host.cpp: each load-time call forwarded to its owner.
#include "entry/engine_save_host.h"

#include "core/scene.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "screens/screens_globals.h"

namespace {

// EffectEnv takes a byte; a record with any other number has no weather.
constexpr int32_t kWeatherTypeLimit = 255;

}  // namespace

void EngineSaveHost::FreeMessageHistory() { g_text_system.FreeLines(); }
void EngineSaveHost::StopBgm(int force) { g_app.StopBgm(force); }
void EngineSaveHost::PlayBgm(int number, int loop, int force_record) {
  g_app.PlayBgm(number, loop, force_record);
}
void EngineSaveHost::RebuildScreen() { g_scenario_vm.RebuildScreen(); }
void EngineSaveHost::RebuildScreenFromSave() { g_scenario_vm.RebuildScreenFromSave(); }
// The clean picture is taken from the rebuilt screen first, so stopping puts
// back the loaded picture, not the one from before the load.
void EngineSaveHost::RestoreWeather(int32_t weather) {
  g_particle_effect.Start(-1);
  if (weather > 0 && weather <= kWeatherTypeLimit)
    g_particle_effect.Start(weather);
  else
    g_particle_effect.Stop();
}

void EngineSaveHost::PlayEffectSound(const char* name, int second) {
  g_app.PlayEffectSound(name, second);
}
void EngineSaveHost::StopEffectA() { g_app.StopEffectA(); }
void EngineSaveHost::StopEffectB() { g_app.StopEffectB(); }
void EngineSaveHost::PlaySe(const char* name, uint32_t handle) { g_app.PlaySe(name, handle); }
void EngineSaveHost::StopSe(uint32_t handle) { g_app.StopSe(handle); }
void EngineSaveHost::HideCursor() { g_anime_system.HideCursor(); }

void EngineSaveHost::SetGameMode(int mode) {
  if (Scene* game = g_app.GetScene(SCENE_GAME)) game->SetMode(mode);
}

void EngineSaveHost::SetGameToggle(int toggle) {
  if (Scene* game = g_app.GetScene(SCENE_GAME)) game->SetToggle(toggle);
}

void EngineSaveHost::SetTextOutput(int on) { g_text_system.SetPageReady(on); }
void EngineSaveHost::CloseChoiceMenu() { g_choice_menu.Close(); }

void EngineSaveHost::ClearHover() {
  if (Scene* current = g_app.GetScene(g_app.current_scene())) current->ClearHover();
}

void EngineSaveHost::Seek(int32_t position) { g_scenario_vm.Seek(position); }
void EngineSaveHost::Run() { g_scenario_vm.Run(0); }
// The local page only in debug mode, the global page in any case.
void EngineSaveHost::RefreshFlagWindow() {
  if (g_scenario_vm.debug_mode()) g_flag_debug_window.ShowLocalPage();
  g_flag_debug_window.ShowGlobalPage();
}

void EngineSaveHost::ReportLoadFailure() {
  platform::MessageBox(g_app.window(), u8"セーブデータを読み込めませんでした。"_sj,
                       g_app.title().CStr(), platform::kMbIconWarning);
}
