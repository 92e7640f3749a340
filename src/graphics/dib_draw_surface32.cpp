// dib_draw_surface32.cpp: creation and release of the DIB section.
#include "graphics/dib_draw_surface32.h"

int DibDrawSurface32::Create(int32_t width, int32_t height) {
  return CreateDibPixels(*this, PIXEL_FORMAT_XRGB32, width, height);
}

int DibDrawSurface32::Destroy() { return DestroyDibPixels(*this); }

void* DibDrawSurface32::Lock() { return LockPixels(DibPixelStore::Bits()); }
