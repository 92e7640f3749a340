// mem_draw_surface16.cpp: creation and release of the heap pixels.
#include "graphics/mem_draw_surface16.h"

int MemDrawSurface16::Create(int32_t width, int32_t height) {
  return CreateHeapPixels(*this, PIXEL_FORMAT_RGB555, width, height);
}

int MemDrawSurface16::Destroy() { return DestroyHeapPixels(*this); }

void* MemDrawSurface16::Lock() { return LockPixels(HeapPixelStore::Bits()); }
