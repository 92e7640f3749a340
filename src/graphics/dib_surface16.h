// dib_surface16.h: a plain 16-bit surface in a DIB section with a device context:
// pixels only (picture sheets that are read, never drawn onto).
#pragma once

#include "graphics/dib_pixel_store.h"
#include "graphics/surface.h"

class DibSurface16 : public Surface, public DibPixelStore {
 public:
  using Surface::Surface;

  int Create(int32_t width, int32_t height) override;
  int Destroy() override;
  void* Lock() override;
  DeviceContext* GetDC() override { return DC(); }
  int32_t ByteSize() const override { return Pitch() * Height() * 2; }
  int UnsupportedOp() override { return kStreamUnsupported; }
};
