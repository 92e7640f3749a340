// vxp_codec.h: the system's own picture files (.vxp): a PNG stream of 8-bit
// RGBA samples holding the surface bytes B, G, R, byte 3, stored without the
// signature, the IHDR length and type, the first IDAT type and most of IEND.
// Files without the "VXDP" magic are read as BMP files.
#pragma once

#include <cstdint>

#include "graphics/bmp_codec.h"

struct png_struct_def;
struct png_info_def;

constexpr char kVxpMagic[] = "VXDP";
// The PNG stream is this much longer than the file.
constexpr int32_t kVxpFramingBytes = 27;
// Shortest file with the magic that can hold the stored framing.
constexpr int32_t kVxpMinFileSize = 26;

class VxpCodec : public BmpCodec {
 public:
  StreamError Load(Surface* surface, MemoryStream* stream) override;
  StreamError LoadFile(Surface* surface, const char* path) override;
  // The PNG stream of a 32-bit surface, from position 0; the position is its
  // length afterwards.
  StreamError Encode(MemoryStream* stream, Surface* surface) override;
  // Writes the .vxp file (".vxp" appended to a name without any '.').
  StreamError SaveFile(Surface* surface, const char* name) override;

  // 32-bit surface-order rows to dithered RGB555 / RGB565 rows.
  virtual StreamError To555Dithered(void* dest, int32_t pitch, int32_t height,
                                    const uint32_t* source, int32_t source_width,
                                    int32_t source_height);
  virtual StreamError To565Dithered(void* dest, int32_t pitch, int32_t height,
                                    const uint32_t* source, int32_t source_width,
                                    int32_t source_height);

  // The PNG stream a .vxp file stands for (file length + 27 bytes); false for
  // a file without the magic or shorter than kVxpMinFileSize.
  static bool RebuildPngStream(const uint8_t* file, int32_t size, uint8_t* out);

 private:
  // Decodes a rebuilt PNG stream into the surface.
  StreamError DecodePng(Surface* surface, const uint8_t* png, size_t size);

  // Live only inside one read or write.
  png_struct_def* png_ = nullptr;
  png_info_def* info_ = nullptr;
};
