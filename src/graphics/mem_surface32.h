// mem_surface32.h: a plain 32-bit surface in heap pixels:
// pixels only (picture sheets that are read, never drawn onto).
#pragma once

#include "graphics/heap_pixel_store.h"
#include "graphics/surface.h"

class MemSurface32 : public Surface, public HeapPixelStore {
 public:
  using Surface::Surface;

  int Create(int32_t width, int32_t height) override;
  int Destroy() override;
  void* Lock() override;
  int32_t ByteSize() const override { return Pitch() * Height() * 4; }
  int UnsupportedOp() override { return kStreamDibSection; }
};
