// picture_codec_bench.cpp: reading a 1024x768 .vxp picture into 32-bit and
// 16-bit surfaces against raw libpng decoding of the same PNG stream, and
// the RGB555 present path against a memcpy of the frame.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "base/memory_stream.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace {

// One generated picture is encoded once and kept both as a PNG stream and as a .vxp file.
// BM_RawLibpngDecode decodes the first with libpng alone, BM_VxpLoad loads the second through
// VxpCodec into a surface of either renderer, so the gap between them is what the project's
// loading adds. BM_RendererPresent times PresentAll on a headless window, with BM_FrameMemcpy as
// its yardstick.
constexpr int32_t kW = 1024, kH = 768;

// A picture like a background: smooth gradients with some noise.
struct Picture {
  std::vector<uint8_t> png;  // the PNG stream
  std::vector<uint8_t> vxp;  // the .vxp file
};

const Picture& BenchPicture() {
  // Built on the first call, which each user makes ahead of its timed loop. The bytes are copied
  // into the vectors, so nothing refers to the local renderer or surface afterwards.
  static Picture pic = [] {
    Picture p;
    Renderer32 r;
    Surface* s = r.CreateSurface(SURFACE_KIND_HEAP);
    s->Create(kW, kH);
    auto* px = static_cast<uint32_t*>(s->Lock());
    uint32_t v = 1;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        v = v * 1664525u + 1013904223u;
        // x / 4 and y / 3 both run from 0 to 255 and (x + y) / 8 reaches 223, so each gradient
        // fits its byte. v >> 29 is 0 to 7, and the multiplication repeats it in the three
        // channels: 5 becomes 0x050505, and the XOR touches only the low three bits of each.
        px[y * kW + x] = ((x / 4) << 16 | (y / 3) << 8 | ((x + y) / 8)) ^ ((v >> 29) * 0x010101u);
      }
    VxpCodec codec;
    MemoryStream out;
    codec.Encode(&out, s);
    // The position after encoding marks the end of the written bytes and so serves as the stream's
    // length.
    p.png.assign(out.Data(), out.Data() + out.Tell());
    p.vxp.assign(p.png.size() - kVxpFramingBytes, 0);
    std::memcpy(p.vxp.data(), "VXDP", 4);
    // In a PNG stream the header chunk's data starts at offset 16: 13 bytes of data, 4 of
    // checksum, then the 4-byte length of the next chunk make the 21 copied here.
    std::memcpy(p.vxp.data() + 4, p.png.data() + 16, 21);
    std::memcpy(p.vxp.data() + 25, p.png.data() + 41, p.png.size() - 52);
    return p;
  }();
  return pic;
}

void LoadStream(MemoryStream& s, const std::vector<uint8_t>& bytes) {
  s.Alloc(static_cast<int>(bytes.size()));
  s.Seek(0);
  s.Write(bytes.data(), static_cast<int>(bytes.size()));
}

struct Source {
  const uint8_t* data;
  size_t pos;
};

// libpng asks for n bytes at a time and keeps no position for the source, so pos carries it from
// call to call.
void RawRead(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

void BM_RawLibpngDecode(benchmark::State& state) {
  const Picture& pic = BenchPicture();
  std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
  std::vector<png_bytep> rows(kH);
  // The rows point into one block, 4 bytes per pixel apart. No transformation is requested, so
  // libpng writes the file's own pixel layout, which must not need more than that.
  for (int32_t y = 0; y < kH; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.data() + y * kW);
  for (auto _ : state) {
    // A read struct serves a single stream, so creating and destroying it belongs to the timed
    // work of each iteration.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Source src{pic.png.data(), 0};
    png_set_read_fn(png, &src, RawRead);
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_RawLibpngDecode)->Unit(benchmark::kMillisecond);

// Stream, surface and codec are set up once, so only Load is timed. Nothing in the loop rewinds
// the stream, so repeated loads depend on Load finding the start itself.
template <class R>
void BM_VxpLoad(benchmark::State& state) {
  const Picture& pic = BenchPicture();
  MemoryStream stream;
  LoadStream(stream, pic.vxp);
  R renderer;
  Surface* s = renderer.CreateSurface(SURFACE_KIND_HEAP);
  VxpCodec codec;
  for (auto _ : state) {
    if (codec.Load(s, &stream) != 0) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(s->Lock());
  }
}
BENCHMARK_TEMPLATE(BM_VxpLoad, Renderer32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_VxpLoad, Renderer16)->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(static_cast<size_t>(kW) * kH, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

intptr_t Proc(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return platform::DefWindowProc(w, m, wp, lp);
}

// Full-frame present of each renderer into the headless window picture.
template <class R>
void BM_RendererPresent(benchmark::State& state) {
  platform::headless::Install();
  platform::headless::SetDesktop({1920, 1080, 32, 60});
  platform::RegisterWindowClass("picture_bench", Proc);
  const platform::WindowHandle window = platform::CreateWindow("picture_bench", "bench", kW, kH);
  R renderer;
  const RendererDesc desc{kRendererDescSize, 0, 0, kW, kH, 16, window};
  renderer.Init(&desc);
  for (auto _ : state) {
    if (renderer.PresentAll() != 0) state.SkipWithError("present failed");
  }
  // The renderer was initialised on this window, so it is shut down while the window still exists.
  renderer.Shutdown();
  platform::DestroyWindow(window);
}
BENCHMARK_TEMPLATE(BM_RendererPresent, Renderer32)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_RendererPresent, Renderer16)->Unit(benchmark::kMicrosecond);

}  // namespace
