// mem_surface32.cpp: creation and release of the heap pixels.
#include "graphics/mem_surface32.h"

int MemSurface32::Create(int32_t width, int32_t height) {
  return CreateHeapPixels(*this, PIXEL_FORMAT_XRGB32, width, height);
}

int MemSurface32::Destroy() { return DestroyHeapPixels(*this); }

void* MemSurface32::Lock() { return LockPixels(HeapPixelStore::Bits()); }
