// clip_test.cpp: clamping, clip and source rectangles and blit clipping.
#include <limits>

#include "graphics/mem_surface32.h"
#include "graphics/surface.h"
#include "graphics_fixture.h"

namespace {

// Destination, source and mask from one renderer. The mask defaults to 0 by 0 for tests that do
// not use it, and the results of Create are not checked here.
struct Surfaces {
  Renderer32 r;
  Surface* dest;
  Surface* source;
  Surface* mask;
  Surfaces(int32_t dw, int32_t dh, int32_t sw, int32_t sh, int32_t mw = 0, int32_t mh = 0) {
    dest = r.CreateSurface(0);
    source = r.CreateSurface(0);
    mask = r.CreateSurface(0);
    dest->Create(dw, dh);
    source->Create(sw, sh);
    mask->Create(mw, mh);
  }
};

}  // namespace

TEST(SurfaceClip, ClipAndSourceRectangles) {
  Surfaces s(100, 50, 30, 20);
  const SurfaceRect r{-5, -6, 120, 40};
  EXPECT_EQ(s.dest->GetClipRect(&r), (SurfaceRect{0, 0, 100, 40}));
  EXPECT_EQ(s.dest->GetClipRect(nullptr), (SurfaceRect{0, 0, 100, 50}));
  const SurfaceRect inverted{60, 10, 20, 5};
  // An inverted rectangle inside the surface comes back as it is, neither swapped nor emptied.
  EXPECT_EQ(s.dest->GetClipRect(&inverted), inverted);
  // A given source rectangle is passed through without clamping, even with edges outside the
  // source; ClipBlit does that work.
  EXPECT_EQ(Surface::GetSourceRect(&r, *s.source), r);
  EXPECT_EQ(Surface::GetSourceRect(nullptr, *s.source), (SurfaceRect{0, 0, 30, 20}));
}

// Point and rectangle are changed in place. With x = -10 the point moves to 0 and the rectangle
// starts at 10, so the same pixels stay paired. At x = 1000 on a width of 1024 only 24 columns
// remain. An area negative both ways becomes the fixed result {0, 0, -1, -1} at point 0, 0, while
// one that is empty in one direction keeps its other size.
TEST(SurfaceClip, ClipBlitCases) {
  struct Case {
    const char* what;
    int32_t x, y;
    SurfaceRect rect;
    int32_t want_x, want_y;
    SurfaceRect want;
  } cases[] = {
      {"inside", 10, 20, {0, 0, 100, 100}, 10, 20, {0, 0, 100, 100}},
      {"past the top left", -10, -20, {0, 0, 100, 100}, 0, 0, {10, 20, 100, 100}},
      {"past the bottom right", 1000, 760, {0, 0, 100, 100}, 1000, 760, {0, 0, 24, 8}},
      {"source start left of the source", 0, 0, {-5, 0, 50, 10}, 5, 0, {0, 0, 50, 10}},
      {"source end past the source", 0, 0, {90, 95, 150, 130}, 0, 0, {90, 95, 100, 100}},
      {"zero width", 1024, 0, {0, 0, 100, 10}, 0, 0, {0, 0, 0, 10}},
      {"negative both", 1030, 800, {0, 0, 3, 1}, 0, 0, {0, 0, -1, -1}},
      {"huge values",
       std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::max(),
       {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::min(), 100},
       0,
       0,
       {0, 0, -1, -1}},
  };
  // The "huge values" row uses the ends of the int32_t range, where 32-bit sums and differences of
  // these coordinates would overflow.
  Surfaces s(1024, 768, 100, 100);
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    SurfaceRect rect = c.rect;
    s.dest->ClipBlit(&x, &y, *s.source, &rect);
    EXPECT_EQ(x, c.want_x) << c.what;
    EXPECT_EQ(y, c.want_y) << c.what;
    EXPECT_EQ(rect, c.want) << c.what;
  }
}

// The mask point has to move by the same amount as the other two. A destination x of -6 with mask
// x 1 gives 0 and 7; a mask x of -3 moves destination and source right by 3 instead.
TEST(SurfaceClip, ClipBlitMaskedCases) {
  struct Case {
    const char* what;
    int32_t x, y, mx, my;
    SurfaceRect rect;
    int32_t want_x, want_y, want_mx, want_my;
    SurfaceRect want;
  } cases[] = {
      {"inside", 5, 5, 0, 0, {0, 0, 20, 20}, 5, 5, 0, 0, {0, 0, 20, 20}},
      {"mask point left of the mask", 0, 0, -3, 0, {0, 0, 20, 20}, 3, 0, 0, 0, {3, 0, 20, 20}},
      {"mask point above the mask", 0, 0, 0, -4, {0, 0, 20, 20}, 0, 4, 0, 0, {0, 4, 20, 20}},
      {"mask smaller than the source", 0, 0, 10, 10, {0, 0, 40, 40}, 0, 0, 10, 10, {0, 0, 30, 30}},
      {"destination clip moves the mask", -6, -2, 1, 1, {0, 0, 20, 20}, 0, 0, 7, 3, {6, 2, 20, 20}},
      {"source clip moves the mask", 0, 0, 5, 5, {-2, -3, 10, 10}, 2, 3, 7, 8, {0, 0, 10, 10}},
  };
  Surfaces s(100, 100, 40, 40, 40, 40);
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y, mx = c.mx, my = c.my;
    SurfaceRect rect = c.rect;
    s.dest->ClipBlitMasked(&x, &y, *s.source, &rect, *s.mask, &mx, &my);
    EXPECT_EQ(x, c.want_x) << c.what;
    EXPECT_EQ(y, c.want_y) << c.what;
    EXPECT_EQ(mx, c.want_mx) << c.what;
    EXPECT_EQ(my, c.want_my) << c.what;
    EXPECT_EQ(rect, c.want) << c.what;
  }
}

// Whatever goes in, a non-empty result addresses only pixels of all three.
TEST(SurfaceClip, ResultsStayInsideEverySurface) {
  // Three different sizes, so a limit taken from the wrong surface shows up.
  Surfaces s(50, 40, 30, 20, 25, 15);
  const int32_t values[] = {-100, -31, -1, 0, 1, 7, 19, 29, 49, 100};
  for (int32_t x0 : values)
    for (int32_t x1 : values)
      for (int32_t x : values)
        for (int32_t mx : {-5, 0, 3, 30}) {
          // The y values are derived from the x values by halves and thirds, which varies both
          // axes while keeping the run to 10 * 10 * 10 * 4 = 4000 cases.
          int32_t dx = x, dy = x / 2, mdx = mx, mdy = mx / 2;
          SurfaceRect r{x0, x0 / 3, x1, x1 / 2};
          s.dest->ClipBlitMasked(&dx, &dy, *s.source, &r, *s.mask, &mdx, &mdy);
          const int32_t w = r.x1 - r.x0, h = r.y1 - r.y0;
          // Coordinates of an empty result carry no promise, so they are not checked.
          if (w <= 0 || h <= 0) continue;
          ASSERT_TRUE(dx >= 0 && dx + w <= 50 && dy >= 0 && dy + h <= 40);
          ASSERT_TRUE(r.x0 >= 0 && r.x1 <= 30 && r.y0 >= 0 && r.y1 <= 20);
          ASSERT_TRUE(mdx >= 0 && mdx + w <= 25 && mdy >= 0 && mdy + h <= 15);
        }
}
