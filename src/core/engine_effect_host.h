// engine_effect_host.h: EngineEffectHost, the transition player's calls into
// the running engine: the application's renderer, screen and music, the
// system data's effect mode and the game screen's menu strip.
#pragma once

#include "graphics/effect_host.h"

class EngineEffectHost : public EffectHost {
 public:
  Renderer* EffectRenderer() override;
  DrawSurface* Screen() override;
  void Present(const SurfaceRect& rect) override;
  void UpdateBgmStream() override;
  int EffectMode() override;
  int CurrentScene() override;
  int GetSceneMode() override;
  int GetGameHover() override;
  void DrawGameMenuButtons(DrawSurface* target, int hovered) override;
  int LoadImage(Surface* into, const char* name) override;
  void OutOfMemory() override;
};
