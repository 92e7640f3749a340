// mem_surface16.cpp: creation and release of the heap pixels.
#include "graphics/mem_surface16.h"

int MemSurface16::Create(int32_t width, int32_t height) {
  return CreateHeapPixels(*this, PIXEL_FORMAT_RGB555, width, height);
}

int MemSurface16::Destroy() { return DestroyHeapPixels(*this); }

void* MemSurface16::Lock() { return LockPixels(HeapPixelStore::Bits()); }
