// engine_effect_host.cpp: each transition-player call forwarded to its owner.
#include "core/engine_effect_host.h"

#include "core/globals.h"
#include "core/scene.h"
#include "graphics/renderer.h"
#include "platform/message_box.h"
#include "script/compile_messages.h"
#include "script/fatal_exit.h"

// Forwards the transition player's calls to the application, the system data and the scenes. It
// keeps no state, so each call reads the current renderer, screen or scene. Present and the scene
// calls also work when there is no renderer or scene: drawing is skipped and queries give a fixed
// value.
Renderer* EngineEffectHost::EffectRenderer() { return g_app.renderer(); }
DrawSurface* EngineEffectHost::Screen() { return g_app.screen(); }

void EngineEffectHost::Present(const SurfaceRect& rect) {
  if (Renderer* renderer = g_app.renderer()) renderer->Present(&rect);
}

void EngineEffectHost::UpdateBgmStream() { g_app.UpdateBgmStream(); }
int EngineEffectHost::EffectMode() { return g_system_data.payload().effect_mode; }
int EngineEffectHost::CurrentScene() { return g_app.current_scene(); }

int EngineEffectHost::GetSceneMode() {
  Scene* scene = g_app.GetScene(g_app.current_scene());
  return scene ? scene->GetMode() : 0;
}

// Asks the game scene even when another scene is current; without one the answer is -1.
int EngineEffectHost::GetGameHover() {
  Scene* game = g_app.GetScene(SCENE_GAME);
  return game ? game->GetHover() : -1;
}

void EngineEffectHost::DrawGameMenuButtons(DrawSurface* target, int hovered) {
  if (Scene* game = g_app.GetScene(SCENE_GAME)) game->DrawMenuButtons(target, hovered, -1, 0, 0);
}

int EngineEffectHost::LoadImage(Surface* into, const char* name) {
  return g_app.LoadImage(into, name);
}

void EngineEffectHost::OutOfMemory() { FatalOutOfMemory(g_app.title().CStr()); }
