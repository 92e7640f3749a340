// dib_draw_surface16.cpp: creation and release of the DIB section.
#include "graphics/dib_draw_surface16.h"

int DibDrawSurface16::Create(int32_t width, int32_t height) {
  return CreateDibPixels(*this, PIXEL_FORMAT_RGB555, width, height);
}

int DibDrawSurface16::Destroy() { return DestroyDibPixels(*this); }

void* DibDrawSurface16::Lock() { return LockPixels(DibPixelStore::Bits()); }
