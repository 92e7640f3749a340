// dib_surface16.cpp: creation and release of the DIB section.
#include "graphics/dib_surface16.h"

int DibSurface16::Create(int32_t width, int32_t height) {
  return CreateDibPixels(*this, PIXEL_FORMAT_RGB555, width, height);
}

int DibSurface16::Destroy() { return DestroyDibPixels(*this); }

void* DibSurface16::Lock() { return LockPixels(DibPixelStore::Bits()); }
