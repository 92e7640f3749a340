// graphics_bmp.cpp: BMP files of any content into surfaces of both depths and
// into a fixed raw buffer.
#include <cstddef>
#include <cstdint>

#include "base/memory_stream.h"
#include "graphics/bmp_codec.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "graphics/surface.h"

// Feeds one input, held in a memory stream, to the BMP codec along three paths. Each renderer
// loads it into a heap and a DIB surface, then it is decoded into a raw buffer in three pixel
// formats, and last only its size is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The 1 MiB cap keeps the later casts of size to int lossless.
  if (size == 0 || size > (1u << 20)) return 0;
  MemoryStream stream;
  stream.Alloc(static_cast<int>(size));
  stream.Seek(0);
  stream.Write(data, static_cast<int>(size));
  Renderer16 r16;
  Renderer32 r32;
  BmpCodec codec;
  for (Renderer* r : {static_cast<Renderer*>(&r16), static_cast<Renderer*>(&r32)}) {
    for (SurfaceKind kind : {SURFACE_KIND_HEAP, SURFACE_KIND_DIB}) {
      Surface* s = r->CreateSurface(kind);
      codec.Load(s, &stream);
      // A surface goes back to the renderer that created it.
      r->DestroySurface(s);
    }
  }
  static uint32_t buffer[16 * 16];
  for (PIXEL_FORMAT format : {PIXEL_FORMAT_RGB555, PIXEL_FORMAT_RGB565, PIXEL_FORMAT_XRGB32})
    codec.LoadToBuffer(buffer, format, 16, 16, &stream);
  int32_t w = 0, h = 0;
  stream.Seek(0);
  codec.GetBmpSize(&w, &h, &stream);
  return 0;
}
