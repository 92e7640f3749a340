// heap_pixel_store.h: a surface's pixels in one zero-filled heap block.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

class HeapPixelStore {
 public:
  HeapPixelStore() = default;
  HeapPixelStore(const HeapPixelStore&) = delete;
  HeapPixelStore& operator=(const HeapPixelStore&) = delete;
  virtual ~HeapPixelStore();

  // Replaces the block with width * height zero pixels of the format.
  // 4: bad format or allocation failed; 2: a side outside 0..kMaxSurfaceSide.
  // The old block is gone either way.
  int Alloc(PIXEL_FORMAT format, int32_t width, int32_t height);
  int Free();
  void* Bits() const { return bits_; }

 private:
  void* bits_ = nullptr;
};
