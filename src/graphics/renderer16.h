// renderer16.h: the renderer of RGB555 surfaces. On a desktop deeper than 16
// bits it widens the primary surface through a table into a 32-bit present
// buffer before showing it.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/renderer.h"

class Renderer16 : public Renderer {
 public:
  Renderer16() = default;
  ~Renderer16() override;

  StreamError Init(const RendererDesc* desc) override;
  StreamError Shutdown() override;
  Surface* CreateSurface(SurfaceKind kind) override;
  DrawSurface* CreateDrawSurface(SurfaceKind kind) override;
  StreamError Present(const SurfaceRect* rect) override;
  StreamError OnPaint() override;

  // Follows the desktop's depth: mode 32 (with the present buffer) when it is
  // deeper than 16 bits, else 16.
  void CheckDesktopDepth();
  int32_t PresentMode() const { return present_mode_; }
  // Null until the present buffer is made.
  const uint32_t* ConversionTable() const { return table_.get(); }

 private:
  StreamError CreatePresentDib();
  StreamError FreePresentDib();
  StreamError PresentConverted(const SurfaceRect* rect);

  int32_t present_mode_ = 0;
  std::unique_ptr<uint32_t[]> present_bits_;  // descriptor width x height, 0x00RRGGBB
  std::unique_ptr<uint32_t[]> table_;
};
