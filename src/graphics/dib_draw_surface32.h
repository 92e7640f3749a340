// dib_draw_surface32.h: a drawable 32-bit surface in a DIB section with a
// device context: text can be drawn into it and it can be presented.
#pragma once

#include "graphics/dib_pixel_store.h"
#include "graphics/surface32.h"

class DibDrawSurface32 : public Surface32, public DibPixelStore {
 public:
  using Surface32::Surface32;

  int Create(int32_t width, int32_t height) override;
  int Destroy() override;
  void* Lock() override;
  DeviceContext* GetDC() override { return DC(); }
  int32_t ByteSize() const override { return Pitch() * Height() * 4; }
  int UnsupportedOp() override { return kStreamUnsupported; }
  DeviceContext* GetHdc() override { return DC(); }
  void ReleaseHdc() override {}
};
