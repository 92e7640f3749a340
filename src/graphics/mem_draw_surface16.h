// mem_draw_surface16.h: a drawable 16-bit surface in heap pixels.
#pragma once

#include "graphics/heap_pixel_store.h"
#include "graphics/surface16.h"

// Joins the 16-bit drawing operations to a heap block that has no device context, hence the null
// GetHdc; ByteSize takes the pitch in pixels, two bytes each.
class MemDrawSurface16 : public Surface16, public HeapPixelStore {
 public:
  using Surface16::Surface16;

  int Create(int32_t width, int32_t height) override;
  int Destroy() override;
  void* Lock() override;
  int32_t ByteSize() const override { return Pitch() * Height() * 2; }
  int UnsupportedOp() override { return kStreamUnsupported; }
  DeviceContext* GetHdc() override { return nullptr; }
  void ReleaseHdc() override {}
};
