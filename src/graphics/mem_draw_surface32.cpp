// mem_draw_surface32.cpp: creation and release of the heap pixels.
#include "graphics/mem_draw_surface32.h"

int MemDrawSurface32::Create(int32_t width, int32_t height) {
  return CreateHeapPixels(*this, PIXEL_FORMAT_XRGB32, width, height);
}

int MemDrawSurface32::Destroy() { return DestroyHeapPixels(*this); }

void* MemDrawSurface32::Lock() { return LockPixels(HeapPixelStore::Bits()); }
