// mem_draw_surface32.h: a drawable 32-bit surface in heap pixels.
#pragma once

#include "graphics/heap_pixel_store.h"
#include "graphics/surface32.h"

// Joins the 32-bit drawing operations to a heap block that has no device context, hence the null
// GetHdc; ByteSize takes the pitch in pixels, four bytes each.
class MemDrawSurface32 : public Surface32, public HeapPixelStore {
 public:
  using Surface32::Surface32;

  int Create(int32_t width, int32_t height) override;
  int Destroy() override;
  void* Lock() override;
  int32_t ByteSize() const override { return Pitch() * Height() * 4; }
  int UnsupportedOp() override { return kStreamUnsupported; }
  DeviceContext* GetHdc() override { return nullptr; }
  void ReleaseHdc() override {}
};
