// draw_ops_blur_test.cpp: the box blur against its definition in both formats
// and both copies of the loops, at widths that leave vector tails and at
// radii on each of its summing paths.
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "draw_ops_fixture.h"

namespace {

// Channel shifts and mask of each format.
template <class Surf>
struct Channels;
template <>
struct Channels<MemDrawSurface32> {
  // Listed red, green, blue. Blur results are compared as whole pixels, and the reference sets
  // nothing outside these channels, so a blurred pixel must have its spare high bits clear.
  static constexpr int kShift[3] = {16, 8, 0};
  static constexpr uint32_t kMask = 255;
};
template <>
struct Channels<MemDrawSurface16> {
  static constexpr int kShift[3] = {10, 5, 0};
  static constexpr uint32_t kMask = 31;
};

// Sums the full window afresh for each pixel, with no running totals carried over from neighbours.
// The pixel must lie inside the area, which guarantees at least one sample and a nonzero divisor.
template <class Surf>
uint32_t BlurRef(Surf& src, const SurfaceRect& area, int x, int y, int r, int s) {
  using C = Channels<Surf>;
  // Rounding down to a multiple of the step keeps the pixel itself on the sample lattice. Radius 5
  // with step 3 becomes 3; radius 2 with step 3 becomes 0, which is a plain copy.
  r = s * (r / s);
  // A window cut by the low edge starts at the first lattice position inside it: with c 4, lo 2, r
  // 3 and s 3, it starts at 2 + 2 % 3 = 4.
  auto start = [&](int c, int lo) { return c - r >= lo ? c - r : lo + (c - lo) % s; };
  uint64_t sum[3] = {0, 0, 0}, n = 0;
  for (int yy = start(y, area.y0); yy < std::min(y + r + 1, area.y1); yy += s)
    for (int xx = start(x, area.x0); xx < std::min(x + r + 1, area.x1); xx += s) {
      const uint32_t p = Px(src, xx, yy);
      for (int k = 0; k < 3; ++k) sum[k] += (p >> C::kShift[k]) & C::kMask;
      ++n;
    }
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) out |= static_cast<uint32_t>(sum[k] / n) << C::kShift[k];
  return out;
}

template <class Surf>
void CheckBlurs() {
  struct Case {
    int radius, step;
    SurfaceRect rect;
  } cases[] = {{1, 1, {0, 0, 75, 21}},  {2, 1, {0, 0, 75, 21}}, {3, 1, {3, 1, 74, 20}},
               {4, 1, {0, 0, 75, 21}},  {8, 1, {1, 2, 70, 21}}, {9, 1, {0, 0, 75, 21}},
               {20, 1, {0, 0, 75, 21}}, {2, 2, {1, 0, 75, 21}}, {6, 2, {0, 0, 75, 21}},
               {5, 3, {2, 2, 73, 19}},  {9, 3, {0, 0, 75, 21}}, {40, 2, {0, 0, 75, 21}},
               {1, 1, {10, 5, 11, 6}},  {2, 1, {0, 0, 5, 21}},  {3, 1, {60, 0, 75, 3}},
               {2, 3, {0, 0, 75, 21}},  {1, 2, {4, 4, 60, 17}}};
  for (const bool baseline : {false, true}) {
    DrawLoopsBaselineOnly() = baseline;
    for (const auto& c : cases) {
      auto src = MakeSurface<Surf>(73, 20);  // smaller than the destination
      FillRandom(*src, c.radius * 7 + c.step);
      auto dst = MakeSurface<Surf>(75, 21);
      FillRandom(*dst, 5);
      auto before = MakeSurface<Surf>(75, 21);
      CopyPixels(*before, *dst);
      ASSERT_EQ(dst->Blur(c.radius, src.get(), &c.rect, c.step), 0);
      // Only pixels present in both the clipped rectangle and the 73 by 20 source are blurred; the
      // rest must keep their old values.
      SurfaceRect area = dst->GetClipRect(&c.rect);
      area.x1 = std::min(area.x1, 73);
      area.y1 = std::min(area.y1, 20);
      for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 75; ++x) {
          const bool inside = x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1;
          ASSERT_EQ(Px(*dst, x, y),
                    inside ? BlurRef(*src, area, x, y, c.radius, c.step) : Px(*before, x, y))
              << "r" << c.radius << " s" << c.step << " baseline " << baseline << " at " << x << ","
              << y;
        }
    }
  }
  DrawLoopsBaselineOnly() = false;
}

}  // namespace

TEST(DrawBlur, MatchesItsDefinitionInBothFormats) {
  CheckBlurs<MemDrawSurface32>();
  CheckBlurs<MemDrawSurface16>();
}
