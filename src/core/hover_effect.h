// hover_effect.h: HoverEffect, the highlight of the HUD's lower-right panel
// areas. Its surface is never made, so it draws nothing.
#pragma once

class DrawSurface;

class HoverEffect {
 public:
  HoverEffect() = default;
  HoverEffect(const HoverEffect&) = delete;
  HoverEffect& operator=(const HoverEffect&) = delete;
  virtual ~HoverEffect() = default;

  int Prepare() { return 1; }
  void Draw(DrawSurface* /*target*/) {}
  // Gives the surface back to the renderer at exit.
  void Release();

 private:
  DrawSurface* surface_ = nullptr;
};
