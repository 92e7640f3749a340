// renderer32.h: the renderer of 0x00RRGGBB surfaces; the primary surface goes
// to the window as it is.
#pragma once

#include <cstdint>

#include "graphics/renderer.h"

class Renderer32 : public Renderer {
 public:
  Renderer32() = default;
  ~Renderer32() override = default;

  StreamError Init(const RendererDesc* desc) override;
  StreamError Shutdown() override;
  Surface* CreateSurface(SurfaceKind kind) override;
  DrawSurface* CreateDrawSurface(SurfaceKind kind) override;
  StreamError Present(const SurfaceRect* rect) override;
  StreamError OnPaint() override;

  int32_t PresentMode() const { return present_mode_; }

 private:
  int32_t present_mode_ = 0;
};
