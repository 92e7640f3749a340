// draw_ops_pitch_test.cpp: drawing on DIB-kind surfaces, whose rows are
// longer than their width, gives the same pictures as on heap surfaces.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "draw_ops_fixture.h"
#include "graphics_fixture.h"

namespace {

// Pitch counts pixels, not bytes, because the offset is applied to a P pointer: on a 16-pixel row,
// (1, 2) is element 2 * 16 + 1 = 33. P must be the surface's own pixel type.
template <class P>
P& At(Surface& s, int32_t x, int32_t y) {
  return static_cast<P*>(s.Lock())[y * s.Pitch() + x];
}

// Steps the generator once per visible pixel, never for padding, so one seed gives the same
// picture whatever the pitch.
template <class P>
void Seed(Surface& s, uint32_t seed) {
  uint32_t v = seed;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) {
      v = v * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so the low eight are dropped.
      At<P>(s, x, y) = static_cast<P>((v >> 8) & (sizeof(P) == 2 ? 0x7FFFu : 0xFFFFFFu));
    }
}

using Op = std::function<int(DrawSurface& d, Surface* s, Surface* m)>;

// P must match the pixel size of the renderer's surfaces. A failed ASSERT returns from this
// function only, and the caller carries on.
template <class P>
void ExpectSamePicturesOnBothKinds(Renderer& r) {
  const Op ops[] = {
      [](DrawSurface& d, Surface*, Surface*) {
        const SurfaceRect q{2, 1, 11, 8};
        return d.AddColor(0x305070, &q);
      },
      [](DrawSurface& d, Surface*, Surface*) { return d.Mosaic(3, nullptr, 1, 1, 2); },
      [](DrawSurface& d, Surface* s, Surface*) { return d.Blur(2, s, nullptr, 1); },
      [](DrawSurface& d, Surface* s, Surface*) {
        return static_cast<DrawSurface*>(s)->Rotate(&d, 0.7f, 0);
      },
      [](DrawSurface& d, Surface* s, Surface*) { return d.BltCheck(-1, 2, s, nullptr); },
      [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(3, -2, s, nullptr, 100); },
      [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMasked(1, 1, s, nullptr, m, 2, 0); },
      [](DrawSurface& d, Surface* s, Surface* m) {
        return d.BltMaskedMulBlend(0, 0, s, nullptr, m, 0, 0);
      },
      [](DrawSurface& d, Surface*, Surface*) { return d.FrameRect(0xFFFFFF, nullptr); },
  };
  int index = 0;
  for (const Op& op : ops) {
    // Destination, source and mask each of the heap kind or of the DIB kind.
    DrawSurface* heap[3];
    DrawSurface* dib[3];
    for (int i = 0; i < 3; ++i) {
      heap[i] = r.CreateDrawSurface(SURFACE_KIND_HEAP);
      dib[i] = r.CreateDrawSurface(SURFACE_KIND_DIB);
      ASSERT_EQ(heap[i]->Create(13, 9), 0);
      ASSERT_EQ(dib[i]->Create(13, 9), 0);
      // Three padding pixels follow the 13 visible ones; without them both kinds could share one
      // layout and the comparison would prove little.
      ASSERT_EQ(dib[i]->Pitch(), 16);
      // Destination, source and mask get different pictures: operation 2 uses seeds 20, 21 and 22.
      Seed<P>(*heap[i], 10 * index + i);
      Seed<P>(*dib[i], 10 * index + i);
    }
    ASSERT_EQ(op(*heap[0], heap[1], heap[2]), 0) << index;
    // The source stays a heap surface here, so one call has to handle different pitches.
    ASSERT_EQ(op(*dib[0], heap[1], dib[2]), 0) << index;
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 13; ++x)
        ASSERT_EQ(At<P>(*heap[0], x, y), At<P>(*dib[0], x, y))
            << "op " << index << " at " << x << "," << y;
    for (int i = 0; i < 3; ++i) {
      r.DestroySurface(heap[i]);
      r.DestroySurface(dib[i]);
    }
    ++index;
  }
}

class DrawPitch : public RendererTest {};

}  // namespace

TEST_F(DrawPitch, DrawingIgnoresThePaddingOfDibRows) {
  ExpectSamePicturesOnBothKinds<uint32_t>(*Start<Renderer32>());
  // Ends the 32-bit renderer before the 16-bit one starts; the framework calls TearDown again
  // after the test.
  TearDown();
  ExpectSamePicturesOnBothKinds<uint16_t>(*Start<Renderer16>(64, 48, 16, 16));
}
