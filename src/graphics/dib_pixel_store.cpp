// dib_pixel_store.cpp: the DIB section and its device context.
#include "graphics/dib_pixel_store.h"

#include <cstdlib>
#include <new>

#include "graphics/graphics_error.h"

DibPixelStore::~DibPixelStore() { Destroy(); }

int DibPixelStore::Create(PIXEL_FORMAT format, int32_t width, int32_t height) {
  // A second section would otherwise leak the first.
  Destroy();
  if (!IsValidPixelFormat(format)) return kStreamBadPixelFormat;
  if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    return kStreamOutOfRange;
  // Like a DIB section: at least one pixel, rows padded to 4 bytes.
  const int32_t pitch_bytes = ((width * PixelFormatOf(format).dib_bit_count + 31) / 32) * 4;
  const size_t bytes = static_cast<size_t>(pitch_bytes) * static_cast<size_t>(height);
  if (bytes == 0) return kStreamDibSection;
  auto* dc = new (std::nothrow) DeviceContext;
  if (!dc) return kStreamNoDc;
  void* block = std::calloc(bytes, 1);
  if (!block) {
    delete dc;
    return kStreamDibSection;
  }
  dc->bits = static_cast<uint8_t*>(block);
  dc->pitch_bytes = pitch_bytes;
  dc->width = width;
  dc->height = height;
  dc->format = format;
  dc_ = dc;
  return kStreamOk;
}

int DibPixelStore::Destroy() {
  if (dc_) {
    std::free(dc_->bits);
    delete dc_;
    dc_ = nullptr;
  }
  return kStreamOk;
}
