// vxp.cpp: quilve-vxp, the converter between ordinary PNG files and .vxp
// pictures: "encode IN.png OUT.vxp" and "decode IN.vxp OUT.png".
#include <cstdio>
#include <cstring>

#include "graphics/png_picture.h"
#include "graphics/renderer32.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"

namespace {

// Converts one picture per run, with a Surface as the meeting point between PngPicture and
// VxpCodec. Encoding goes from PNG to surface to .vxp, and decoding takes the same path backwards.
// Each step needs the result of the one before, so the first error ends the run through Fail with
// status 1; wrong usage gives 2.
int Usage() {
  std::fprintf(
      stderr, "usage: quilve-vxp encode IN.png OUT.vxp\n       quilve-vxp decode IN.vxp OUT.png\n");
  return 2;
}

int Fail(const char* what, const char* path, StreamError err) {
  std::fprintf(stderr, "quilve-vxp: %s %s failed (error %d)\n", what, path, err);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const char* in = argv[2];
  const char* out = argv[3];
  Renderer32 renderer;
  Surface* surface = renderer.CreateSurface(SURFACE_KIND_HEAP);
  // CreateSurface reports failure only as null, so an error code is supplied here for the message.
  if (!surface) return Fail("creating a surface for", in, kStreamOutOfMemory);
  PngPicture picture;
  VxpCodec codec;
  if (std::strcmp(argv[1], "encode") == 0) {
    if (StreamError err = picture.LoadFile(in); err != kStreamOk) return Fail("reading", in, err);
    // A conversion error names the input, because the output path is not used until the last step.
    if (StreamError err = picture.ToSurface(surface); err != kStreamOk)
      return Fail("converting", in, err);
    if (StreamError err = codec.SaveFile(surface, out); err != kStreamOk)
      return Fail("writing", out, err);
    return 0;
  }
  if (std::strcmp(argv[1], "decode") == 0) {
    // Here the codec fills the surface directly, and the picture then takes its pixels from it.
    if (StreamError err = codec.LoadFile(surface, in); err != kStreamOk)
      return Fail("reading", in, err);
    if (StreamError err = picture.FromSurface(surface); err != kStreamOk)
      return Fail("converting", in, err);
    if (StreamError err = picture.SaveFile(out); err != kStreamOk) return Fail("writing", out, err);
    return 0;
  }
  return Usage();
}
