// surface_test.cpp: creation and release of pixels, pitches, flags and the
// errors of surfaces without pixels.
#include <cstring>

#include "graphics/dib_surface16.h"
#include "graphics/dib_surface32.h"
#include "graphics/mem_surface16.h"
#include "graphics/mem_surface32.h"
#include "graphics/surface.h"
#include "graphics_fixture.h"

namespace {

// Every plain and drawable kind of both renderers, in one list.
std::vector<Surface*> AllKinds(Renderer& r16, Renderer& r32) {
  // Yields eight surfaces, the 16-bit ones first, with plain and drawable alternating. They stay
  // registered with the renderers passed in, and the tests do not delete them.
  std::vector<Surface*> all;
  for (Renderer* r : {&r16, &r32}) {
    for (SurfaceKind kind : {SURFACE_KIND_HEAP, SURFACE_KIND_DIB}) {
      all.push_back(r->CreateSurface(kind));
      all.push_back(r->CreateDrawSurface(kind));
    }
  }
  return all;
}

// Meaningful only between Create and Destroy, since Flags is 0 on a surface without pixels and
// every kind would then look like a heap one.
bool IsDib(const Surface* s) { return (s->Flags() & kSurfaceFlagHasDc) != 0; }

}  // namespace

TEST(SurfaceCreate, UnregisteredSurfaceGetsNoPixels) {
  MemSurface32 heap(nullptr);
  DibSurface16 dib(nullptr);
  for (Surface* s : {static_cast<Surface*>(&heap), static_cast<Surface*>(&dib)}) {
    // A surface built without a renderer has id -1, and Create turns it away before any pixels or
    // flags are set.
    EXPECT_EQ(s->RendererId(), -1);
    EXPECT_EQ(s->Create(16, 16), kStreamNoRenderer);
    EXPECT_EQ(s->Flags(), 0u);
    EXPECT_EQ(s->Lock(), nullptr);
    // Lock can only return null; the reason has to be fetched from LastError.
    EXPECT_EQ(s->LastError(), kStreamNoPixels);
  }
  EXPECT_EQ(heap.HeapPixelStore::Bits(), nullptr);
  EXPECT_EQ(dib.DC(), nullptr);
}

TEST(SurfaceCreate, PitchFlagsSizeAndBlackPixels) {
  Renderer16 r16;
  Renderer32 r32;
  for (Surface* s : AllKinds(r16, r32)) {
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Create(1020, 3), 0);
    const bool dib = IsDib(s);
    const int32_t bytes = s->PixelFormat() == PIXEL_FORMAT_RGB555 ? 2 : 4;
    // The width 1020 separates the two stores: DIB rows are padded to 1024 pixels, heap rows are
    // not.
    EXPECT_EQ(s->Pitch(), dib ? 1024 : 1020);
    EXPECT_EQ(s->Flags(), dib ? SURFACE_FLAG_DIB : SURFACE_FLAG_MEMORY);
    EXPECT_EQ(s->Width(), 1020);
    EXPECT_EQ(s->Height(), 3);
    const auto* px = static_cast<const uint8_t*>(s->Lock());
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(s->Unlock(), 0);
    const bool is_draw = dynamic_cast<DrawSurface*>(s) != nullptr;
    EXPECT_EQ(s->ByteSize(), s->Pitch() * 3 * bytes);
    // The zero check covers the padding as well: at 16 bits a DIB surface has 1024 * 3 * 2 = 6144
    // bytes, a heap one 6120.
    const size_t n = static_cast<size_t>(s->Pitch()) * 3 * bytes;
    EXPECT_TRUE(std::all_of(px, px + n, [](uint8_t b) { return b == 0; })) << is_draw;
    DeviceContext* dc = s->GetDC();
    EXPECT_EQ(dc != nullptr, dib);
    if (dc) {
      EXPECT_EQ(dc->bits, px);
      // The device context reports the padded row as its width, so 1024 here and not the 1020
      // asked for. Its bits are the very memory that Lock returns.
      EXPECT_EQ(dc->width, 1024);
      EXPECT_EQ(dc->pitch_bytes, 1024 * bytes);
      EXPECT_EQ(dc->height, 3);
      EXPECT_EQ(dc->format, s->PixelFormat());
    }
  }
}

TEST(SurfaceCreate, SizesOutsideTheLimitAreRefused) {
  Renderer16 r16;
  Renderer32 r32;
  struct Case {
    int32_t w, h;
  } cases[] = {{-1, 5}, {5, -1}, {kMaxSurfaceSide + 1, 1}, {1, kMaxSurfaceSide + 1}};
  for (Surface* s : AllKinds(r16, r32)) {
    for (const Case& c : cases) {
      EXPECT_EQ(s->Create(c.w, c.h), kStreamOutOfRange) << c.w << "x" << c.h;
      // A refused size must leave the surface without pixels, not with a partly made block.
      EXPECT_EQ(s->Lock(), nullptr);
      EXPECT_EQ(s->LastError(), kStreamNoPixels);
    }
  }
}

TEST(SurfaceDestroy, LockAfterDestroyFailsAndCreateWorksAgain) {
  Renderer16 r16;
  Renderer32 r32;
  for (Surface* s : AllKinds(r16, r32)) {
    ASSERT_EQ(s->Create(8, 8), 0);
    EXPECT_EQ(s->Destroy(), 0);
    EXPECT_EQ(s->Flags(), 0u);
    EXPECT_EQ(s->Width(), 0);
    EXPECT_EQ(s->Pitch(), 0);
    // The format is cleared along with the pixels, so it has to be read while they exist.
    EXPECT_EQ(s->PixelFormat(), 0);
    EXPECT_EQ(s->Lock(), nullptr);
    EXPECT_EQ(s->LastError(), kStreamNoPixels);
    EXPECT_EQ(s->GetDC(), nullptr);
    // Only drawable surfaces have Fill, so the plain ones are left out by the cast.
    if (auto* d = dynamic_cast<DrawSurface*>(s)) {
      EXPECT_EQ(d->Fill(0, nullptr), kStreamNoPixels);
    }
    ASSERT_EQ(s->Create(3, 2), 0);
    EXPECT_NE(s->Lock(), nullptr);
  }
}

TEST(SurfaceCreate, SecondCreateReplacesThePixels) {
  Renderer32 r;
  for (SurfaceKind kind : {SURFACE_KIND_HEAP, SURFACE_KIND_DIB}) {
    Surface* s = r.CreateSurface(kind);
    ASSERT_EQ(s->Create(4, 4), 0);
    // Without this pattern, old memory handed out again could pass for freshly cleared pixels in
    // the check of px[0].
    std::memset(s->Lock(), 0xAB, static_cast<size_t>(s->ByteSize()));
    // The first section or block is released (the sanitizer build sees leaks).
    ASSERT_EQ(s->Create(9, 2), 0);
    EXPECT_EQ(s->Width(), 9);
    const auto* px = static_cast<const uint32_t*>(s->Lock());
    EXPECT_EQ(px[0], 0u);
  }
}

TEST(SurfaceFlags, ClearDirtyBitKeepsTheOthers) {
  Renderer16 r;
  Surface* s = r.CreateSurface(SURFACE_KIND_DIB);
  ASSERT_EQ(s->Create(2, 2), 0);
  s->ClearDirtyBit();
  // The DIB flag has to survive, since code such as IsDib tells the pixel store from it.
  EXPECT_EQ(s->Flags(), SURFACE_FLAG_DIB);
}
