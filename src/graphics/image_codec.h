// image_codec.h: the abstract picture reader and writer, with the lazily
// built conversion tables its codecs share (RGB555 widening and the value and
// threshold tables of the ordered dither).
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/graphics_error.h"
#include "graphics/pixel_format.h"

class MemoryStream;
class Surface;

class ImageCodec {
 public:
  ImageCodec() = default;
  ImageCodec(const ImageCodec&) = delete;
  ImageCodec& operator=(const ImageCodec&) = delete;
  virtual ~ImageCodec();

  // Decodes into a caller's buffer of height rows of pitch pixels.
  virtual StreamError LoadToBuffer(void* pixels, PIXEL_FORMAT format, int32_t pitch, int32_t height,
                                   MemoryStream* stream) = 0;
  virtual StreamError LoadToBufferFile(void* pixels, PIXEL_FORMAT format, int32_t pitch,
                                       int32_t height, const char* path) = 0;
  // Creates the surface at the picture's size and decodes into it.
  virtual StreamError Load(Surface* surface, MemoryStream* stream) = 0;
  virtual StreamError LoadFile(Surface* surface, const char* path) = 0;
  virtual StreamError Encode(MemoryStream* stream, Surface* surface) = 0;
  virtual StreamError SaveFile(Surface* surface, const char* name) = 0;
  virtual StreamError GetBmpSize(int32_t* width, int32_t* height, MemoryStream* stream) = 0;
  virtual StreamError GetBmpSizeFile(int32_t* width, int32_t* height, const char* path) = 0;
  // width * height packed pixels; bit 15 of a source pixel is ignored.
  virtual StreamError Convert555To32(uint32_t* dest, const uint16_t* source, int32_t width,
                                     int32_t height);
  // The same with byte 3 = 0xFF.
  virtual StreamError Convert555To32Alpha(uint32_t* dest, const uint16_t* source, int32_t width,
                                          int32_t height);

 protected:
  // Each builds once; 4 when out of memory (the partner table is freed too).
  StreamError BuildTable32();
  StreamError BuildTable32Alpha();
  StreamError BuildDitherTables();  // the 5-bit and the 6-bit pairs

  // One 8-bit channel reduced with the ordered dither at column j, row i
  // (after BuildDitherTables).
  uint32_t Dither5(uint32_t x, int32_t j, int32_t i) const {
    return dither5_[((i & 3) << 2 | (j & 3)) << 8 | x];
  }
  uint32_t Dither6(uint32_t x, int32_t j, int32_t i) const {
    return dither6_[((i & 1) << 1 | (j & 1)) << 8 | x];
  }

  std::unique_ptr<uint32_t[]> table32_;
  std::unique_ptr<uint32_t[]> table32_alpha_;
  std::unique_ptr<uint16_t[]> value5_;
  std::unique_ptr<uint16_t[]> value6_;
  std::unique_ptr<uint16_t[]> threshold5_;
  std::unique_ptr<uint16_t[]> threshold6_;
  // The dither's results by cell position and channel value, made from the
  // value and threshold tables: 16 positions for 5 bits, 4 for 6 bits.
  std::unique_ptr<uint8_t[]> dither5_;
  std::unique_ptr<uint8_t[]> dither6_;
};
