// png_picture.h: an ordinary PNG file as 32-bit surface pixels, for the
// converter tool and the demo generator: any PNG in, opaque RGB PNG out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/graphics_error.h"

class Surface;

class PngPicture {
 public:
  // Decodes any colour type or depth. Pixels become 0x00RRGGBB with byte 3 =
  // 255 - alpha, so opaque pixels have byte 3 = 0. 32 for damaged data, 2 for
  // a side outside 1..kMaxSurfaceSide.
  StreamError Read(const uint8_t* data, size_t size);
  StreamError LoadFile(const char* path);
  // An opaque 8-bit RGB PNG of the pixels' colours (byte 3 is not kept).
  StreamError Write(std::vector<uint8_t>* out) const;
  StreamError SaveFile(const char* path) const;

  // Creates the surface at the picture's size and copies the pixels in
  // (16-bit surfaces: each channel's top five bits).
  StreamError ToSurface(Surface* surface) const;
  // Takes the pixels of a 16- or 32-bit surface (RGB555 widened).
  StreamError FromSurface(Surface* surface);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};
