// heap_pixel_store.cpp: the heap pixel block.
#include "graphics/heap_pixel_store.h"

#include <cstdlib>

#include "graphics/graphics_error.h"

HeapPixelStore::~HeapPixelStore() { Free(); }

int HeapPixelStore::Alloc(PIXEL_FORMAT format, int32_t width, int32_t height) {
  if (!IsValidPixelFormat(format)) return kStreamBadPixelFormat;
  Free();
  if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    return kStreamOutOfRange;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) *
                       static_cast<size_t>(PixelFormatOf(format).bytes_per_pixel);
  // An empty surface still gets a block, so Lock tells it from a destroyed one.
  bits_ = std::calloc(bytes ? bytes : 1, 1);
  return bits_ ? kStreamOk : kStreamOutOfMemory;
}

int HeapPixelStore::Free() {
  std::free(bits_);
  bits_ = nullptr;
  return kStreamOk;
}
