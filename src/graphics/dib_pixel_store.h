// dib_pixel_store.h: a surface's pixels as a top-down "DIB section" with its
// own device context, the only kind text can be drawn into or presented from.
#pragma once

#include <cstdint>

#include "graphics/device_context.h"
#include "graphics/pixel_format.h"

class DibPixelStore {
 public:
  DibPixelStore() = default;
  DibPixelStore(const DibPixelStore&) = delete;
  DibPixelStore& operator=(const DibPixelStore&) = delete;
  virtual ~DibPixelStore();

  // Makes a zero-filled section of width * height pixels; rows are padded to
  // 4 bytes as DIB rows are. An earlier section is released first.
  // 4: bad format; 2: a side outside 0..kMaxSurfaceSide; 24: an empty
  // section or allocation failed.
  int Create(PIXEL_FORMAT format, int32_t width, int32_t height);
  int Destroy();
  void* Bits() const { return dc_ ? dc_->bits : nullptr; }
  DeviceContext* DC() const { return dc_; }

 private:
  DeviceContext* dc_ = nullptr;
};
