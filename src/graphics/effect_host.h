// effect_host.h: EffectHost, what the transition player asks of the layers
// above graphics: the screen it draws into and the window it presents to, the
// music stream it keeps fed while it waits, the effect-mode setting, the game
// screen's menu strip and the pattern pictures. The engine forwards each call
// to its owner; tests pass a recording fake.
#pragma once

#include "graphics/surface_rect.h"

class DrawSurface;
class Renderer;
class Surface;

class EffectHost {
 public:
  virtual ~EffectHost() = default;

  // The renderer that makes the work and temporary surfaces; null before one exists.
  virtual Renderer* EffectRenderer() = 0;
  // The presented picture: the screen surface every effect draws into.
  virtual DrawSurface* Screen() = 0;
  // Copies a rectangle of the screen surface to the window.
  virtual void Present(const SurfaceRect& rect) = 0;
  // Application::UpdateBgmStream: keeps the streamed music fed.
  virtual void UpdateBgmStream() = 0;
  // The effect-mode byte of the system data: 0 full, 1 reduced, 2 none.
  virtual int EffectMode() = 0;
  virtual int CurrentScene() = 0;
  // Application::GetSceneMode: the current scene's mode, 0 without a scene.
  virtual int GetSceneMode() = 0;
  // Scene::GetHover of the game screen, -1 when there is none.
  virtual int GetGameHover() = 0;
  // Scene::DrawMenuButtons(target, hovered, -1, 0, 0) of the game screen.
  virtual void DrawGameMenuButtons(DrawSurface* target, int hovered) = 0;
  // Application::LoadImage: 1 when the picture was loaded into the surface.
  virtual int LoadImage(Surface* into, const char* name) = 0;
  // The fatal path of a failed allocation (box, end of the process). Only a
  // test's host returns, and the effect then ends without drawing more.
  virtual void OutOfMemory() = 0;
};
