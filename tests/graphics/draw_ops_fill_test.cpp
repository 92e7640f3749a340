// draw_ops_fill_test.cpp: fills, colour arithmetic and filters on one surface,
// in both formats.
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "draw_ops_fixture.h"

namespace {

// One row of the formula table: a starting pixel value, an operation and the pixel expected
// afterwards. The operation takes the base class, so both formats fit in one table, and is32 picks
// the surface it runs on.
struct PixelCase {
  const char* name;
  bool is32;
  uint32_t before;
  std::function<int(DrawSurface&)> op;
  uint32_t after;
};

// Runs the operation over a whole 5 by 3 surface of one pixel value.
uint32_t RunOnUniform(const PixelCase& c, int* result) {
  if (c.is32) {
    auto s = MakeSurface<MemDrawSurface32>(5, 3);
    FillWith(*s, [&](int32_t, int32_t) { return c.before; });
    *result = c.op(*s);
    // Only the bottom right pixel is read. It is the last one in a row of odd width, so the
    // operation has to reach the very end of the surface to pass.
    return Px(*s, 4, 2);
  }
  auto s = MakeSurface<MemDrawSurface16>(5, 3);
  FillWith(*s, [&](int32_t, int32_t) { return c.before; });
  *result = c.op(*s);
  return Px(*s, 4, 2);
}

}  // namespace

TEST(DrawFill, PerPixelOperationsGiveTheirFormulaValues) {
  const uint32_t white = Colorref(255, 255, 255), k64 = Colorref(64, 64, 64);
  // Colour arguments carry red in the low byte, while 32-bit pixels carry it in bits 16 to 23,
  // hence 0xFF filling as 0xFF0000. For 16-bit pixels each argument byte loses its low three bits:
  // subtracting (80, 40, 8) takes (10, 5, 1) from (20, 3, 31), giving (10, 0, 30). The 32-bit
  // products are divided by 256, so white times white is 255 * 255 / 256 = 254, while the 16-bit
  // versions keep full white.
  const PixelCase cases[] = {
      {"fill red 32", true, 0, [](DrawSurface& s) { return s.Fill(0xFF, nullptr); }, 0xFF0000},
      {"fill red 16", false, 0, [](DrawSurface& s) { return s.Fill(0xFF, nullptr); }, 0x7C00},
      {"fill ignores byte 3", true, 0, [](DrawSurface& s) { return s.Fill(0xFF123456, nullptr); },
       Rgb32(0x56, 0x34, 0x12)},
      {"fill 16 uses top five bits", false, 0,
       [](DrawSurface& s) { return s.Fill(Colorref(7, 8, 255), nullptr); }, Rgb16(0, 1, 31)},
      {"add 32 saturates", true, Rgb32(240, 16, 32),
       [=](DrawSurface& s) { return s.AddColor(k64, nullptr); }, Rgb32(255, 80, 96)},
      {"sub 32 floors", true, Rgb32(240, 16, 32),
       [=](DrawSurface& s) { return s.SubColor(k64, nullptr); }, Rgb32(176, 0, 0)},
      {"add 16 of 248s is white", false, Rgb16(3, 17, 0),
       [](DrawSurface& s) { return s.AddColor(Colorref(248, 248, 248), nullptr); }, 0x7FFF},
      {"sub 16", false, Rgb16(20, 3, 31),
       [](DrawSurface& s) { return s.SubColor(Colorref(80, 40, 8), nullptr); }, Rgb16(10, 0, 30)},
      {"add 32 clears byte 3", true, 0xFF000000u | Rgb32(1, 2, 3),
       [](DrawSurface& s) { return s.AddColor(0, nullptr); }, Rgb32(1, 2, 3)},
      {"screen 0 keeps 32", true, Rgb32(9, 99, 199),
       [](DrawSurface& s) { return s.ScreenColor(0, nullptr); }, Rgb32(9, 99, 199)},
      {"screen 0 keeps 16", false, Rgb16(9, 19, 29),
       [](DrawSurface& s) { return s.ScreenColor(0, nullptr); }, Rgb16(9, 19, 29)},
      {"screen white on black 32", true, 0,
       [=](DrawSurface& s) { return s.ScreenColor(white, nullptr); }, Rgb32(254, 254, 254)},
      {"screen white on black 16", false, 0,
       [=](DrawSurface& s) { return s.ScreenColor(white, nullptr); }, 0x7FFF},
      {"screen 32 formula", true, Rgb32(100, 0, 255),
       [](DrawSurface& s) { return s.ScreenColor(Colorref(128, 128, 128), nullptr); },
       Rgb32(100 + 155 * 128 / 256, 127, 255)},
      {"mul white on white 32", true, 0xFFFFFF,
       [=](DrawSurface& s) { return s.MulColor(white, nullptr); }, Rgb32(254, 254, 254)},
      {"mul white on white 16", false, 0x7FFF,
       [=](DrawSurface& s) { return s.MulColor(white, nullptr); }, 0x7FFF},
      {"mul 16 formula", false, Rgb16(31, 20, 10),
       [](DrawSurface& s) { return s.MulColor(Colorref(128, 255, 8), nullptr); }, Rgb16(16, 20, 0)},
      {"grey average 32", true, Rgb32(10, 20, 31),
       [](DrawSurface& s) { return s.GreyAverage(nullptr); }, Rgb32(20, 20, 20)},
      {"grey average 16", false, Rgb16(31, 31, 30),
       [](DrawSurface& s) { return s.GreyAverage(nullptr); }, Rgb16(30, 30, 30)},
      {"grey weighted white 32", true, 0xFFFFFF,
       [](DrawSurface& s) { return s.GreyWeighted(nullptr); }, Rgb32(253, 253, 253)},
      {"grey weighted white 16", false, 0x7FFF,
       [](DrawSurface& s) { return s.GreyWeighted(nullptr); }, Rgb16(30, 30, 30)},
      {"sepia white 32", true, 0xFFFFFF, [](DrawSurface& s) { return s.Sepia(nullptr); },
       Rgb32(240, 200, 145)},
      {"sepia white 16", false, 0x7FFF, [](DrawSurface& s) { return s.Sepia(nullptr); },
       Rgb16(29, 24, 17)},
  };
  for (const auto& c : cases) {
    int result = -1;
    const uint32_t got = RunOnUniform(c, &result);
    // Non-fatal checks let the remaining rows run after a mismatch, and the name tells which row
    // failed.
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(got, c.after) << c.name << std::hex << " got 0x" << got << " want 0x" << c.after;
  }
}

TEST(DrawFill, RejectedArgumentsDrawNothing) {
  auto s = MakeSurface<MemDrawSurface32>(16, 16);
  FillRandom(*s, 1);
  auto before = MakeSurface<MemDrawSurface32>(16, 16);
  CopyPixels(*before, *s);
  // Has rows but no columns, since x1 is exclusive and equals x0. The next rectangle is well
  // formed but lies wholly beyond the 16 by 16 surface.
  const SurfaceRect empty{5, 5, 5, 9};
  const SurfaceRect outside{20, 20, 30, 30};
  // Bad numbers return 2, null surfaces 3, and a frame with nothing left to draw 28. A fill
  // clipped to nothing counts as success and returns 0. The blur rows with a bad radius or step
  // pass a real source, so the number alone causes the rejection.
  struct Case {
    const char* name;
    std::function<int()> op;
    int result;
  } cases[] = {
      {"frame without columns", [&] { return s->FrameRect(0, &empty); }, 28},
      {"frame clipped away", [&] { return s->FrameRect(0, &outside); }, 28},
      {"mosaic block 0", [&] { return s->Mosaic(0, nullptr, 1, 0, 0); }, 2},
      {"mosaic step 0", [&] { return s->Mosaic(8, nullptr, 0, 0, 0); }, 2},
      {"mosaic step -1", [&] { return s->Mosaic(8, nullptr, -1, 0, 0); }, 2},
      {"blur radius 0", [&] { return s->Blur(0, before.get(), nullptr, 1); }, 2},
      {"blur step 0", [&] { return s->Blur(2, before.get(), nullptr, 0); }, 2},
      {"blur without source", [&] { return s->Blur(2, nullptr, nullptr, 1); }, 3},
      {"rotate without destination", [&] { return s->Rotate(nullptr, 1.0f, 0); }, 3},
      {"fill outside", [&] { return s->Fill(0xFFFFFF, &outside); }, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.op(), c.result) << c.name;
    // Compared after each call, because a rejected operation must return before it touches a
    // pixel, not merely report the error.
    EXPECT_TRUE(SamePixels(*s, *before)) << c.name;
  }
}

TEST(DrawFill, SurfaceWithoutPixelsReportsItsLockError) {
  auto s = MakeSurface<MemDrawSurface16>(8, 8);
  s->Destroy();
  // A failed lock returns null and records 26; the drawing calls below must hand back that same
  // code rather than one of their own.
  EXPECT_EQ(s->Lock(), nullptr);
  EXPECT_EQ(s->LastError(), 26);
  EXPECT_EQ(s->Fill(0, nullptr), 26);
  EXPECT_EQ(s->Mosaic(4, nullptr, 1, 0, 0), 26);
  // This surface has pixels, so the error has to come from the partner: the source in the blur,
  // the destination in the rotation.
  auto other = MakeSurface<MemDrawSurface16>(8, 8);
  EXPECT_EQ(other->Blur(1, s.get(), nullptr, 1), 26);
  EXPECT_EQ(other->Rotate(s.get(), 0.5f, 0), 26);
}

TEST(DrawFill, FrameRectDrawsTheInnerEdgeOnly) {
  auto s = MakeSurface<MemDrawSurface32>(16, 16);
  // In a one-pixel rectangle the four sides coincide. The count below shows that nothing spills
  // onto neighbours, which a frame drawn around the rectangle would do.
  const SurfaceRect one{10, 10, 11, 11};
  EXPECT_EQ(s->FrameRect(0xFF, &one), 0);
  int set = 0;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) set += Px(*s, x, y) != 0;
  EXPECT_EQ(set, 1);
  EXPECT_EQ(Px(*s, 10, 10), 0xFF0000u);

  auto t = MakeSurface<MemDrawSurface16>(16, 16);
  const SurfaceRect box{-3, 2, 5, 40};  // clipped to (0, 2, 5, 16)
  EXPECT_EQ(t->FrameRect(0xFFFFFF, &box), 0);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      // The sides follow the clipped rectangle, not the requested one, so column 0 and row 15 are
      // drawn although the box extends past them. Right and bottom bounds are exclusive, which
      // puts the right side at column 4.
      const bool edge = y >= 2 && x < 5 && (x == 0 || x == 4 || y == 2 || y == 15);
      EXPECT_EQ(Px(*t, x, y), edge ? 0x7FFF : 0) << x << "," << y;
    }
  }
}

TEST(DrawFill, ColourOperationsStayInsideTheClippedRectangle) {
  auto s = MakeSurface<MemDrawSurface32>(12, 9);
  FillRandom(*s, 7);
  auto ref = MakeSurface<MemDrawSurface32>(12, 9);
  CopyPixels(*ref, *s);
  // Clips to (0, 3, 5, 9), so both a negative start and an end far past the surface are covered.
  const SurfaceRect r{-4, 3, 5, 100};
  ASSERT_EQ(s->AddColor(Colorref(1, 2, 3), &r), 0);
  for (int32_t y = 0; y < 9; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const uint32_t p = Px(*ref, x, y);
      const bool inside = x < 5 && y >= 3;
      // Each channel gets its own addend, so swapped red and blue would show up. Random pixels
      // near 255 exercise the saturation, and pixels outside must match in their full 32 bits.
      const uint32_t want = inside ? Rgb32(std::min<uint32_t>(((p >> 16) & 255) + 1, 255),
                                           std::min<uint32_t>(((p >> 8) & 255) + 2, 255),
                                           std::min<uint32_t>((p & 255) + 3, 255))
                                   : p;
      EXPECT_EQ(Px(*s, x, y), want) << x << "," << y;
    }
  }
}

namespace {

// The average of the samples of one mosaic cell, computed directly.
uint32_t CellAverage32(MemDrawSurface32& s, int x0, int y0, int x1, int y1, int step) {
  // Sampling starts at the cell's top left corner and advances by the step both ways. The cell
  // must not be empty, or the divisions below would have a zero count.
  uint64_t r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; y += step)
    for (int x = x0; x < x1; x += step) {
      const uint32_t p = Px(s, x, y);
      r += (p >> 16) & 255;
      g += (p >> 8) & 255;
      b += p & 255;
      ++n;
    }
  return Rgb32(static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n),
               static_cast<uint32_t>(b / n));
}

}  // namespace

TEST(DrawFill, MosaicAveragesEachGridCellInsideTheRectangle) {
  auto s = MakeSurface<MemDrawSurface32>(32, 32);
  FillRandom(*s, 3);
  auto ref = MakeSurface<MemDrawSurface32>(32, 32);
  CopyPixels(*ref, *s);
  const SurfaceRect r{4, 4, 20, 20};
  ASSERT_EQ(s->Mosaic(8, &r, 1, 0, 0), 0);
  // Grid lines fall on multiples of 8, and the rectangle cuts the outer cells to 4 pixels. Such a
  // partial cell averages only its part inside the rectangle.
  const int edges[] = {4, 8, 16, 20};
  for (int cy = 0; cy < 3; ++cy) {
    for (int cx = 0; cx < 3; ++cx) {
      // Taken from the saved copy, since the surface itself already holds the averages.
      const uint32_t avg =
          CellAverage32(*ref, edges[cx], edges[cy], edges[cx + 1], edges[cy + 1], 1);
      for (int y = edges[cy]; y < edges[cy + 1]; ++y)
        for (int x = edges[cx]; x < edges[cx + 1]; ++x)
          ASSERT_EQ(Px(*s, x, y), avg) << x << "," << y;
    }
  }
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x < 4 || y < 4 || x >= 20 || y >= 20) {
        ASSERT_EQ(Px(*s, x, y), Px(*ref, x, y));
      }
}

TEST(DrawFill, MosaicGridOriginMayLieAnywhere) {
  // Origin (1024, 768) with block 10 puts grid lines at 4, 14, ... and 8, 18, ...
  auto s = MakeSurface<MemDrawSurface16>(20, 20);
  // Each pixel stores its own coordinates, so a cell's average is its mean position and shows
  // directly where the grid lines fell. Coordinates below 20 fit in five bits.
  FillWith(*s, [](int32_t x, int32_t y) { return Rgb16(x, y, 0); });
  ASSERT_EQ(s->Mosaic(10, nullptr, 1, 1024, 768), 0);
  // Columns 0 to 3 average 1.5 and rows 0 to 7 average 3.5; both are truncated.
  EXPECT_EQ(Px(*s, 0, 0), Rgb16(1, 3, 0));      // cell [0,4) x [0,8)
  EXPECT_EQ(Px(*s, 4, 8), Rgb16(8, 12, 0));     // cell [4,14) x [8,18): averages 8.5, 12.5
  EXPECT_EQ(Px(*s, 19, 19), Rgb16(16, 18, 0));  // cell [14,20) x [18,20)
}

TEST(DrawFill, Mosaic32LimitsSamplesOfLargeCells) {
  auto s = MakeSurface<MemDrawSurface32>(128, 128);
  FillRandom(*s, 11);
  auto ref = MakeSurface<MemDrawSurface32>(128, 128);
  CopyPixels(*ref, *s);
  ASSERT_EQ(s->Mosaic(128, nullptr, 1, 0, 0), 0);
  // Step 1 was requested, yet the expected average uses step 16: 8 by 8 samples in place of 16384.
  // Any pixel would do here, as the surface is a single cell.
  EXPECT_EQ(Px(*s, 77, 5), CellAverage32(*ref, 0, 0, 128, 128, 16));
  // The 16-bit version keeps step 1.
  auto t = MakeSurface<MemDrawSurface16>(128, 128);
  // Chosen so that coarser sampling would be noticed: at step 16 the averages would be red 8,
  // green 1 and blue 14.
  FillWith(*t, [](int32_t x, int32_t y) { return Rgb16(x & 31, (x >> 5) + (y & 7), y >> 2); });
  ASSERT_EQ(t->Mosaic(128, nullptr, 1, 0, 0), 0);
  // Averages over every pixel: red 15.5, green (1.5 + 3.5) = 5, blue 15.5.
  EXPECT_EQ(Px(*t, 0, 0), Rgb16(15, 5, 15));
}

namespace {

// Box blur of one pixel straight from the definition.
uint32_t BlurRef32(MemDrawSurface32& src, const SurfaceRect& area, int x, int y, int r, int s) {
  // Radius 7 with step 3 samples at distances 0, 3 and 6, so the effective radius is 6.
  r = s * (r / s);
  // Clipping must not shift the lattice: for c 9, lo 5, r 6 and s 3 the first sample is 5 + 4 % 3
  // = 6, still a multiple of 3 away from c.
  auto start = [&](int c, int lo) { return c - r >= lo ? c - r : lo + (c - lo) % s; };
  uint64_t sr = 0, sg = 0, sb = 0, n = 0;
  // The window shrinks at the edges of the area and the divisor shrinks with it. At radius 1 and
  // step 1, a corner pixel averages four samples, not nine.
  for (int yy = start(y, area.y0); yy < std::min(y + r + 1, area.y1); yy += s)
    for (int xx = start(x, area.x0); xx < std::min(x + r + 1, area.x1); xx += s) {
      const uint32_t p = Px(src, xx, yy);
      sr += (p >> 16) & 255;
      sg += (p >> 8) & 255;
      sb += p & 255;
      ++n;
    }
  return Rgb32(static_cast<uint32_t>(sr / n), static_cast<uint32_t>(sg / n),
               static_cast<uint32_t>(sb / n));
}

}  // namespace

TEST(DrawFill, BlurAveragesTheWindowOnTheStepLattice) {
  struct Case {
    int radius, step;
    SurfaceRect rect;
  } cases[] = {{1, 1, {0, 0, 40, 30}}, {3, 1, {2, 3, 37, 29}}, {5, 2, {0, 0, 40, 30}},
               {7, 3, {5, 1, 31, 22}}, {2, 3, {0, 0, 40, 30}}, {50, 4, {-9, -9, 99, 99}}};
  for (const auto& c : cases) {
    auto src = MakeSurface<MemDrawSurface32>(36, 28);  // smaller than the destination
    FillRandom(*src, c.radius * 10 + c.step);
    auto dst = MakeSurface<MemDrawSurface32>(40, 30);
    FillRandom(*dst, 99);
    auto before = MakeSurface<MemDrawSurface32>(40, 30);
    CopyPixels(*before, *dst);
    ASSERT_EQ(dst->Blur(c.radius, src.get(), &c.rect, c.step), 0);
    // The source is smaller, so even a full-size rectangle leaves columns 36 to 39 and rows 28 and
    // 29 of the destination unwritten. The last case asks for more than either surface has and
    // relies on clipping alone.
    SurfaceRect area = dst->GetClipRect(&c.rect);
    area.x1 = std::min(area.x1, 36);
    area.y1 = std::min(area.y1, 28);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1;
        ASSERT_EQ(Px(*dst, x, y),
                  inside ? BlurRef32(*src, area, x, y, c.radius, c.step) : Px(*before, x, y))
            << "r" << c.radius << " s" << c.step << " at " << x << "," << y;
      }
  }
}

TEST(DrawFill, BlurInPlaceFeedsBlurredPixelsForward) {
  auto s = MakeSurface<MemDrawSurface32>(8, 1);
  FillWith(*s, [](int32_t x, int32_t) { return x == 0 ? Rgb32(90, 0, 0) : 0u; });
  // Source and destination are the same surface, so the order of reads and writes matters. Reading
  // the whole row first would give 45, 30, 0 instead.
  ASSERT_EQ(s->Blur(1, s.get(), nullptr, 1), 0);
  // (90 + 0) / 2 = 45, then (45 + 0 + 0) / 3 = 15, then (15 + 0 + 0) / 3 = 5.
  EXPECT_EQ(Px(*s, 0, 0), Rgb32(45, 0, 0));
  EXPECT_EQ(Px(*s, 1, 0), Rgb32(15, 0, 0));
  EXPECT_EQ(Px(*s, 2, 0), Rgb32(5, 0, 0));
}

TEST(DrawFill, RotateFollowsItsFormula) {
  const float angles[] = {0.0f, static_cast<float>(std::numbers::pi), 0.5f, -1.2f, 0.01745f * 95};
  for (float a : angles) {
    auto src = MakeSurface<MemDrawSurface32>(21, 14);
    FillRandom(*src, 5);
    auto dst = MakeSurface<MemDrawSurface32>(17, 20);  // narrower and taller
    // A known background makes untouched pixels recognisable: those whose source position falls
    // outside the picture, and rows below the source's height.
    FillWith(*dst, [](int32_t, int32_t) { return 0x123456u; });
    ASSERT_EQ(src->Rotate(dst.get(), a, 0), 0);
    const double c = std::cos(static_cast<double>(a)), n = std::sin(static_cast<double>(a));
    // The pivot is the source's centre in whole pixels, (10, 7), even though the destination has
    // another size.
    const int cx = 21 >> 1, cy = 14 >> 1;
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 17; ++j) {
        uint32_t want = 0x123456u;
        // Rows from 14 on are skipped even where the rotation would find a source pixel for them.
        if (i < 14) {
          const double dx = j - cx, dy = i - cy;
          const double fx = cx + c * dx - n * dy, fy = cy + n * dx + c * dy;
          // Truncation goes toward zero, so a position of -0.4 becomes 0 and still counts as
          // inside. Rounding down would reject it and leave background along the low edges.
          const int sx = static_cast<int>(std::trunc(fx)), sy = static_cast<int>(std::trunc(fy));
          if (sx >= 0 && sx < 21 && sy >= 0 && sy < 14) want = Px(*src, sx, sy);
        }
        ASSERT_EQ(Px(*dst, j, i), want) << "angle " << a << " at " << j << "," << i;
      }
  }
}

// Rotated onto itself, a pixel's source may already hold its new value: the
// picture is read and written one pixel at a time, rows top to bottom.
TEST(DrawFill, RotateInPlaceReadsWhatItHasWritten) {
  for (const bool baseline : {true, false}) {
    DrawLoopsBaselineOnly() = baseline;
    auto s = MakeSurface<MemDrawSurface16>(23, 17);
    FillRandom(*s, 9);
    // Models the surface in row-major order, starting from its original pixels; the loop below
    // then rotates this array onto itself.
    std::vector<uint16_t> want(23 * 17);
    for (int i = 0; i < 17; ++i)
      for (int j = 0; j < 23; ++j) want[i * 23 + j] = Px(*s, j, i);
    const float a = 0.7f;
    const double c = std::cos(static_cast<double>(a)), n = std::sin(static_cast<double>(a));
    for (int i = 0; i < 17; ++i)
      for (int j = 0; j < 23; ++j) {
        const double dx = j - 11, dy = i - 8;
        const int sx = static_cast<int>(std::trunc(11 + c * dx - n * dy));
        const int sy = static_cast<int>(std::trunc(8 + n * dx + c * dy));
        // Reading and writing one array in the same order as the surface lets later pixels pick up
        // earlier results. A position outside the picture leaves the old value.
        if (sx >= 0 && sx < 23 && sy >= 0 && sy < 17) want[i * 23 + j] = want[sy * 23 + sx];
      }
    // The case means something only where reading everything first differs.
    auto picture = MakeSurface<MemDrawSurface16>(23, 17),
         copy = MakeSurface<MemDrawSurface16>(23, 17);
    // Both get the same seed as the surface under test, so pixels without a source agree in either
    // approach, and a difference can come only from the order of reading.
    FillRandom(*picture, 9);
    FillRandom(*copy, 9);
    ASSERT_EQ(picture->Rotate(copy.get(), a, 0), 0);
    int differ = 0;
    for (int i = 0; i < 17; ++i)
      for (int j = 0; j < 23; ++j) differ += Px(*copy, j, i) != want[i * 23 + j];
    EXPECT_GT(differ, 0);
    ASSERT_EQ(s->Rotate(s.get(), a, 0), 0);
    for (int i = 0; i < 17; ++i)
      for (int j = 0; j < 23; ++j)
        ASSERT_EQ(Px(*s, j, i), want[i * 23 + j]) << j << "," << i << " " << baseline;
  }
  // The switch outlives this test, so it is put back for those that run later.
  DrawLoopsBaselineOnly() = false;
}

TEST(DrawFill, RotateByZeroCopiesAndByPiMirrors) {
  auto src = MakeSurface<MemDrawSurface16>(9, 7);
  FillRandom(*src, 8);
  auto dst = MakeSurface<MemDrawSurface16>(12, 10);
  ASSERT_EQ(src->Rotate(dst.get(), 0.0f, 0), 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(Px(*dst, x, y), Px(*src, x, y));
  // Column 9 lies past the source's nine columns, so it must still hold the zero of a new surface.
  EXPECT_EQ(Px(*dst, 9, 0), 0);
  ASSERT_EQ(src->Rotate(dst.get(), static_cast<float>(std::numbers::pi), 0), 0);
  // A mirror about (4, 3), though cos and sin of the single-precision pi are
  // not exactly -1 and 0, so truncation lands one pixel short on some sides.
  FillWith(*src, [](int32_t x, int32_t y) { return Rgb16(x, y, 0); });
  ASSERT_EQ(src->Rotate(dst.get(), static_cast<float>(std::numbers::pi), 0), 0);
  for (int i = 1; i < 6; ++i)
    for (int j = 1; j < 8; ++j) {
      const int sx = (Px(*dst, j, i) >> 10) & 31, sy = (Px(*dst, j, i) >> 5) & 31;
      // For j = 3 the exact mirror is column 5; a computed 4.9999 truncates to 4, which is 7 - j.
      EXPECT_TRUE(sx == 8 - j || sx == 7 - j) << j << "," << i << " from " << sx;
      EXPECT_TRUE(sy == 6 - i || sy == 5 - i) << j << "," << i << " from " << sy;
    }
  // At the pivot both offsets are zero, so the inexact sine and cosine drop out and the match is
  // exact.
  EXPECT_EQ(Px(*dst, 4, 3), Rgb16(4, 3, 0));
}
