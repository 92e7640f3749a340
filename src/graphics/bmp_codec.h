// bmp_codec.h: Windows BMP files of 16 or 24 bits per pixel read into any
// supported pixel format (dithered for 16-bit targets); surfaces written as
// 24-bit BMP files.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/image_codec.h"

constexpr int32_t kBmpFileHeaderSize = 14;
constexpr int32_t kBmpInfoHeaderSize = 40;
constexpr int32_t kBmpHeadersSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr int32_t kBmpPixelsPerMetre = 2834;

// The fields of the two headers that the reader uses.
struct BmpHeader {
  uint32_t data_offset = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
};

class BmpCodec : public ImageCodec {
 public:
  StreamError LoadToBuffer(void* pixels, PIXEL_FORMAT format, int32_t pitch, int32_t height,
                           MemoryStream* stream) override;
  StreamError LoadToBufferFile(void* pixels, PIXEL_FORMAT format, int32_t pitch, int32_t height,
                               const char* path) override;
  StreamError Load(Surface* surface, MemoryStream* stream) override;
  StreamError LoadFile(Surface* surface, const char* path) override;
  StreamError Encode(MemoryStream* stream, Surface* surface) override;
  StreamError SaveFile(Surface* surface, const char* name) override;
  StreamError GetBmpSize(int32_t* width, int32_t* height, MemoryStream* stream) override;
  StreamError GetBmpSizeFile(int32_t* width, int32_t* height, const char* path) override;

  // Converts the file's rows (bottom-up, data pointing at the first stored
  // row) into height rows of pitch pixels of the format, top row first.
  virtual StreamError ConvertRows(PIXEL_FORMAT format, void* pixels, int32_t pitch, int32_t height,
                                  int32_t bits, const uint8_t* data, int32_t file_width,
                                  int32_t file_height);
  // Row converters: destination, its pitch and height; file data, width, height.
  virtual StreamError Bmp16To555(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height);
  virtual StreamError Bmp16To565(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height);
  virtual StreamError Bmp16To32(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                int32_t file_width, int32_t file_height);
  virtual StreamError Bmp24To555(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height);
  virtual StreamError Bmp24To565(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height);
  virtual StreamError Bmp24To32(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                int32_t file_width, int32_t file_height);

  // Bytes of one stored row: padded to a multiple of 4.
  static int64_t RowSize(int64_t width, int32_t bits) {
    return (width * bits / 8 + 3) & ~int64_t{3};
  }

 protected:
  // Rewinds and reads both headers, checking everything the converters rely
  // on: signature (30), depth and compression (31), size (2), that the pixel
  // data lies inside the stream (16), and short headers (16).
  StreamError ReadCheckedHeader(MemoryStream* stream, BmpHeader* header);
  // The name with ext (".bmp", ".vxp") appended when it has no '.' anywhere.
  static std::string NameWithExtension(const char* name, const char* ext);
};
