// screen_surface.h: ScreenSurface, one surface a screen owns: made through the
// application's renderer and given back to that same renderer only, so a
// screen that outlives a renderer never hands it a surface it did not make.
#pragma once

#include <memory>

#include "graphics/renderer.h"

class DrawSurface;
class TextLayout;

class ScreenSurface {
 public:
  ScreenSurface() = default;
  ScreenSurface(const ScreenSurface&) = delete;
  ScreenSurface& operator=(const ScreenSurface&) = delete;
  ~ScreenSurface() = default;  // the renderer frees what is left at exit

  // Makes the surface (no pixels yet) when there is none; false without a renderer.
  bool Ensure(SurfaceKind kind);
  // Ensure, then pixels of the size; false when either failed.
  bool EnsureSized(SurfaceKind kind, int width, int height);
  // Gives the surface back; harmless when there is none.
  void Release();

  DrawSurface* get() const { return surface_; }
  explicit operator bool() const { return surface_ != nullptr; }

 private:
  DrawSurface* surface_ = nullptr;
  Renderer* owner_ = nullptr;
};

// Gives back a layout's surface, attached through owner. When that renderer
// is gone the surface went with it, and the layout is given up instead of
// reaching the renderer; owner is cleared either way.
void ReleaseScreenLayout(std::unique_ptr<TextLayout>* layout, Renderer** owner);
