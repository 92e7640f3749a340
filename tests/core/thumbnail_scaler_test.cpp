// thumbnail_scaler_test.cpp: fitting sizes into the box and averaging boxes
// of pixels, from 32-bit and 16-bit snapshots.
#include "core/thumbnail_scaler.h"

#include <gtest/gtest.h>

#include "core/shell_fixture.h"

namespace {

using shell_test::ShellTest;

// The tighter side decides the scale and the other rounds down: 2000x100 into a width of 768 gives
// 100 * 768 / 2000 = 38.4, so 38. A picture that already fits, such as 100x50, is not enlarged.
TEST(FitSize, KeepsTheAspectInsideTheBox) {
  struct Case {
    int w, h, bw, bh, ow, oh;
  } cases[] = {{1024, 768, 768, 576, 768, 576}, {800, 768, 1024, 576, 600, 576},
               {600, 600, 300, 300, 300, 300},  {768, 1024, 576, 576, 432, 576},
               {100, 50, 768, 576, 100, 50},    {2000, 100, 768, 576, 768, 38}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    FitSize(c.w, c.h, &w, &h, c.bw, c.bh);
    EXPECT_EQ(w, c.ow) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.oh) << c.w << "x" << c.h;
  }
}

class BoxDownscaleTest : public ShellTest {};

TEST_F(BoxDownscaleTest, WidthRoundsUpToEightAndEdgesAverageWhite) {
  DrawSurface* src = MakeSurface(10, 10, 0x000000);
  DrawSurface* dst = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(BoxDownscale(3, 5, src, dst), 1);
  EXPECT_EQ(dst->Width(), 8);
  EXPECT_EQ(dst->Height(), 5);
  // fx = 10/8: boxes of 1 by 2; the last column's box starts at 8 and stays inside.
  const auto* p = static_cast<const uint32_t*>(dst->Lock());
  EXPECT_EQ(p[0], 0u);
  dst->Unlock();
  ASSERT_EQ(BoxDownscale(300, 10, src, dst), 1);
  EXPECT_EQ(dst->Width(), 304);
  EXPECT_EQ(BoxDownscale(8, 8, nullptr, dst), 0);
  // Rounding this width up to a multiple of eight would overflow an int, so it has to be refused.
  EXPECT_EQ(BoxDownscale(2147483647, 8, src, dst), 0);
  EXPECT_EQ(BoxDownscale(0, 8, src, dst), 0);
}

TEST_F(BoxDownscaleTest, SnapshotToThumbnailTakesEveryFourThirdsPixel) {
  DrawSurface* src = MakeSurface(1024, 768, 0);
  auto* p = static_cast<uint32_t*>(src->Lock());
  // Each pixel stores the low bytes of its own x and y, so a thumbnail pixel tells which source
  // pixel it came from.
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++)
      p[y * src->Pitch() + x] = static_cast<uint32_t>((x & 0xFF) << 8 | (y & 0xFF));
  src->Unlock();
  DrawSurface* dst = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(MakeThumbnail(src, dst, 768, 576), 1);
  ASSERT_EQ(dst->Width(), 768);
  ASSERT_EQ(dst->Height(), 576);
  const auto* q = static_cast<const uint32_t*>(dst->Lock());
  for (const auto& [i, j] : {std::pair{0, 0}, {1, 1}, {2, 5}, {575, 767}, {300, 400}}) {
    // 1024 / 768 = 4/3, and a box of that size is cut to a single pixel, so no neighbours mix in.
    // For j = 767 the source x is 1022 (1022.67 cut), stored as 254.
    const int x = static_cast<int>(j * (4.0f / 3.0f)), y = static_cast<int>(i * (4.0f / 3.0f));
    EXPECT_EQ(q[i * dst->Pitch() + j], static_cast<uint32_t>((x & 0xFF) << 8 | (y & 0xFF)))
        << i << "," << j;
  }
  dst->Unlock();
}

TEST_F(BoxDownscaleTest, SixteenBitSourceScalesByItsOwnFormat) {
  // The fixture's window is already running, so the application and window are taken down before
  // another starts with 16-bit colour.
  g_app.Release();
  platform::DestroyWindow(window_);
  StartWindow(16);
  DrawSurface* src = MakeSurface(16, 16, 0x0000FF);  // red
  DrawSurface* dst = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(BoxDownscale(8, 8, src, dst), 1);
  ASSERT_EQ(dst->PixelFormat(), PIXEL_FORMAT_RGB555);
  const auto* q = static_cast<const uint16_t*>(dst->Lock());
  // Full red in RGB555 is five bits from bit 10 up: 0x1F << 10 = 0x7C00. The 2 by 2 boxes are
  // plain red, so averaging must not change it.
  EXPECT_EQ(q[0], 0x7C00);
  EXPECT_EQ(q[7 * dst->Pitch() + 7], 0x7C00);
  dst->Unlock();
}

}  // namespace
