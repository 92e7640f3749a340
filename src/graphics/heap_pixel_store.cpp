// heap_pixel_store.cpp: the heap pixel block.
#include "graphics/heap_pixel_store.h"

#include <cstdlib>
#include <cstring>

#include "graphics/graphics_error.h"

namespace {

constexpr size_t kBlockAlign = 64;

}  // namespace

HeapPixelStore::~HeapPixelStore() { Free(); }

int HeapPixelStore::Alloc(PIXEL_FORMAT format, int32_t width, int32_t height) {
  if (!IsValidPixelFormat(format)) return kStreamBadPixelFormat;
  Free();
  if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    return kStreamOutOfRange;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) *
                       static_cast<size_t>(PixelFormatOf(format).bytes_per_pixel);
  // An empty surface still gets a block, so Lock tells it from a destroyed one.
  // Blocks start on a cache line: two blocks 16 bytes apart modulo a page (the
  // allocator's own spacing) make every row copy between them alias its loads
  // with its stores, ten times slower on some processors.
  const size_t block = ((bytes ? bytes : 1) + kBlockAlign - 1) / kBlockAlign * kBlockAlign;
  bits_ = std::aligned_alloc(kBlockAlign, block);
  if (!bits_) return kStreamOutOfMemory;
  std::memset(bits_, 0, block);
  return kStreamOk;
}

int HeapPixelStore::Free() {
  std::free(bits_);
  bits_ = nullptr;
  return kStreamOk;
}
