// dib_draw_surface16.h: a drawable 16-bit surface in a DIB section with a
// device context: text can be drawn into it and it can be presented.
#pragma once

#include "graphics/dib_pixel_store.h"
#include "graphics/surface16.h"

class DibDrawSurface16 : public Surface16, public DibPixelStore {
 public:
  using Surface16::Surface16;

  int Create(int32_t width, int32_t height) override;
  int Destroy() override;
  void* Lock() override;
  DeviceContext* GetDC() override { return DC(); }
  int32_t ByteSize() const override { return Pitch() * Height() * 2; }
  int UnsupportedOp() override { return kStreamUnsupported; }
  DeviceContext* GetHdc() override { return DC(); }
  void ReleaseHdc() override {}
};
