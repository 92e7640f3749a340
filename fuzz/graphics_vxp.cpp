// graphics_vxp.cpp: .vxp (and fallback BMP) files of any content into
// surfaces of both depths, then encoded again when they loaded.
#include <cstddef>
#include <cstdint>

#include "base/memory_stream.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  MemoryStream stream;
  stream.Alloc(static_cast<int>(size));
  stream.Seek(0);
  stream.Write(data, static_cast<int>(size));
  Renderer16 r16;
  Renderer32 r32;
  VxpCodec codec;
  for (Renderer* r : {static_cast<Renderer*>(&r16), static_cast<Renderer*>(&r32)}) {
    Surface* s = r->CreateSurface(SURFACE_KIND_HEAP);
    // Pictures this large decode slowly and say nothing new.
    if (codec.Load(s, &stream) == kStreamOk && s->ByteSize() <= (1 << 22)) {
      MemoryStream out;
      codec.Encode(&out, s);
    }
    r->DestroySurface(s);
  }
  return 0;
}
