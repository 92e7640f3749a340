// draw_ops_arith_test.cpp: the per-channel arithmetic of both formats against
// the 5-bit blend tables and the extended-precision formulas, exhaustively.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>
#include <zlib.h>

#include "draw_ops_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/draw_ops.h"
#include "graphics/pixel_traits.h"

// Each range ends at the largest value the blends produce: a product of two five-bit or two
// eight-bit channels, or a sum of three eight-bit channels. Larger arguments are not covered.
TEST(DrawArith, QuotientsByMultiplyAndShiftAreExact) {
  for (uint32_t x = 0; x <= 31 * 31; ++x) ASSERT_EQ(Div31(x), x / 31) << x;
  for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(Div255(x), x / 255) << x;
  for (uint32_t x = 0; x <= 3 * 255; ++x) ASSERT_EQ(Div3(x), x / 3) << x;
}

TEST(DrawArith, Rgb555ArithmeticEqualsTheBlendTables) {
  // The tables are filled at run time, so Build has to come before Get is used.
  BlendTables::Build();
  ASSERT_TRUE(BlendTables::Ready());
  const BlendTables& t = BlendTables::Get();
  using T = Rgb555Traits;
  for (uint32_t a = 0; a < 32; ++a) {
    for (uint32_t b = 0; b < 32; ++b) {
      // The first operand is the high part of the index. Tables with three operands extend this to
      // a * 1024 + b * 32 + l.
      const uint32_t i = a * 32 + b;
      ASSERT_EQ(std::min(a + b, 31u), t.add[i]);
      ASSERT_EQ(a > b ? a - b : 0u, t.sub[i]);
      ASSERT_EQ(T::Mul(a, b), t.mul[i]) << a << "," << b;
      ASSERT_EQ(T::Screen(a, b), t.screen[i]) << a << "," << b;
      for (uint32_t l = 0; l < 32; ++l) {
        ASSERT_EQ(T::Alpha(a, b, l), t.alpha[a * 1024 + b * 32 + l]) << a << "," << b << "," << l;
        ASSERT_EQ(T::Mix3(a, b, l), t.mix3[a * 1024 + b * 32 + l]) << a << "," << b << "," << l;
      }
    }
  }
  // Spot values straight from the defining formulas.
  EXPECT_EQ(t.mul[31 * 32 + 31], 31);
  EXPECT_EQ(t.screen[0 * 32 + 31], 31);
  // Level 15 leaves weight 16 for the first operand: 460 / 31 truncates to 14.
  EXPECT_EQ(t.alpha[10 * 1024 + 20 * 32 + 15], (10 * 16 + 20 * 15) / 31);
}

// Each division truncates separately, so the steps cannot be merged. For c = 100, s = 50, m = 128
// they give 19, then 9, plus 25, which is 34. The steps of 3 and 5 thin out c and s; m is covered
// in full.
TEST(DrawArith, Xrgb32Mix3FollowsItsFormula) {
  for (uint32_t c = 0; c < 256; c += 3)
    for (uint32_t s = 0; s < 256; s += 5)
      for (uint32_t m = 0; m < 256; ++m)
        ASSERT_EQ(Xrgb32Traits::Mix3(c, s, m), ((c * s / 255) * (255 - m)) / 255 + s * m / 255);
}

TEST(DrawArith, DodgeEqualsTheExtendedPrecisionQuotient) {
  for (uint32_t c = 0; c < 256; ++c) {
    for (uint32_t k = 0; k < 256; ++k) {
      // The divisor runs from 256 down to 1, so it cannot be zero. For c = 100 and k = 128 the
      // quotient is 201.2, truncated to 201.
      const long double q =
          static_cast<long double>(c + 1) / static_cast<long double>(256 - k) * 255.0L;
      const uint32_t expected = std::min<long double>(255.0L, std::trunc(q));
      ASSERT_EQ(Dodge(c, k), expected) << c << "," << k;
    }
  }
  EXPECT_EQ(Dodge(0, 255), 255u);
  for (uint32_t c = 0; c < 256; ++c) EXPECT_EQ(Dodge(c, 0), c);  // a black source changes nothing
}

// The overlay is computed in double; this checksum over every input pair
// freezes that choice.
TEST(DrawArith, OverlayPrecisionIsFrozen) {
  uLong crc = crc32(0, nullptr, 0);
  // t stops at 254, the most a source channel reaches after scaling by the mask: 255 * 255 >> 8.
  for (uint32_t t = 0; t < 255; ++t) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint8_t g = static_cast<uint8_t>(OverlayChannel(t, c));
      // The checksum depends on the order of the loops as well as on the values.
      crc = crc32(crc, &g, 1);
    }
  }
  EXPECT_EQ(OverlayChannel(0, 0), 0u);
  EXPECT_EQ(OverlayChannel(254, 255), 255u);
  EXPECT_EQ(OverlayChannel(128, 127),
            static_cast<uint32_t>(128 / 255.0 * (127 / 255.0) * 2.0 * 255.0));
  EXPECT_EQ(static_cast<uint32_t>(crc), 0x8a0b79f9u) << std::hex << crc;
}

namespace {

// Sepia as the formula states it: single-precision weights and scale,
// products and sums in extended precision, truncation.
struct SepiaRef {
  // scale turns the weighted brightness into a fraction, and fr, fg and fb are the tint it
  // multiplies. White with a scale of 1/255 gives the tint itself.
  long double scale;
  long double fr, fg, fb;
  uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b, bool rgb555) const {
    const long double y =
        (static_cast<long double>(0.3f) * r + static_cast<long double>(0.59f) * g +
         static_cast<long double>(0.11f) * b) *
        scale;
    const auto R = static_cast<uint32_t>(fr * y), G = static_cast<uint32_t>(fg * y),
               B = static_cast<uint32_t>(fb * y);
    return rgb555 ? Rgb16(R, G, B) : Rgb32(R, G, B);
  }
};

}  // namespace

TEST(DrawArith, SepiaMatchesExtendedPrecisionForEveryColour) {
  const SepiaRef ref32{static_cast<long double>(1.0f / 255.0f), 240, 200, 145};
  auto s32 = MakeSurface<MemDrawSurface32>(256, 256);
  // Red is fixed for each round while x and y supply green and blue, so 256 rounds cover all 2^24
  // colours.
  for (uint32_t r = 0; r < 256; ++r) {
    FillWith(*s32, [&](int32_t x, int32_t y) { return Rgb32(r, x, y); });
    ASSERT_EQ(s32->Sepia(nullptr), 0);
    int wrong = 0;
    // Mismatches are counted and asserted once per red value instead of once per pixel.
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < 256; ++x) wrong += Px(*s32, x, y) != ref32.Pixel(r, x, y, false);
    ASSERT_EQ(wrong, 0) << "red " << r;
  }
  EXPECT_EQ(ref32.Pixel(255, 255, 255, false), Rgb32(240, 200, 145));

  const SepiaRef ref16{1.0L / 64.0L, 60, 50, 36};
  auto s16 = MakeSurface<MemDrawSurface16>(1024, 32);
  // y is red and x holds green and blue together, so 1024 by 32 pixels hold each 15-bit colour
  // once.
  FillWith(*s16, [](int32_t x, int32_t y) { return (y << 10) | x; });
  ASSERT_EQ(s16->Sepia(nullptr), 0);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 1024; ++x)
      ASSERT_EQ(Px(*s16, x, y), ref16.Pixel(y, x >> 5, x & 31, true));
  // White gives 31 / 64 of 60, 50 and 36, truncated to 29, 24 and 17.
  EXPECT_EQ(Px(*s16, 1023, 31), Rgb16(29, 24, 17));
}
