// draw_ops_blit_test.cpp: copies, keyed and patterned copies, constant and
// mask-driven blends, dodge and overlay, and the frame every blit shares.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "draw_ops_fixture.h"
#include "graphics/draw_ops.h"

namespace {

// One row of the blend tables: the pixel values before the call, the call itself, and the
// destination pixel expected after it. Operations without a mask leave their third parameter
// unnamed and set mask to 0.
struct BlendCase {
  const char* name;
  uint32_t dst, src, mask;
  std::function<int(DrawSurface&, Surface*, Surface*)> op;
  uint32_t after;
};

// One pixel value each in destination, source and mask; the blit covers all.
template <class Surf>
uint32_t RunBlend(const BlendCase& c, int* result) {
  auto d = MakeSurface<Surf>(6, 2), s = MakeSurface<Surf>(6, 2), m = MakeSurface<Surf>(6, 2);
  FillWith(*d, [&](int32_t, int32_t) { return c.dst; });
  FillWith(*s, [&](int32_t, int32_t) { return c.src; });
  FillWith(*m, [&](int32_t, int32_t) { return c.mask; });
  *result = c.op(*d, s.get(), m.get());
  // Column 5 lies beyond the first group of four pixels, so this reads what the tail of a row loop
  // wrote. WholeAreaEqualsOnePixelAtATime below ties the rest of a row to the same result.
  return Px(*d, 5, 1);
}

// A plain function with the signature of BlendCase::op, shared by the tables for both formats. A
// null rectangle selects the whole source.
int Masked(DrawSurface& d, Surface* s, Surface* m) {
  return d.BltMasked(0, 0, s, nullptr, m, 0, 0);
}

}  // namespace

// Most 32-bit blends divide by shifting right 8, not by 255, so results fall slightly short: 255
// times 255 gives 254, and alpha level 255 turns a white source into 254. Levels and masks of zero
// are handled apart and keep the destination exactly, where the formula alone would turn 200 into
// 200 * 255 >> 8 = 199.
TEST(DrawBlit, BlendsGiveTheirFormulaValues32) {
  // Red and blue are equal, so this key reads the same in either channel order.
  const uint32_t magenta = Colorref(255, 0, 255);
  const BlendCase cases[] = {
      {"add saturates", Rgb32(100, 100, 100), Rgb32(200, 100, 0), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAdd(0, 0, s, nullptr); },
       Rgb32(255, 200, 100)},
      {"sub floors", Rgb32(100, 100, 100), Rgb32(50, 150, 0), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltSub(0, 0, s, nullptr); },
       Rgb32(50, 0, 100)},
      {"mul", Rgb32(255, 128, 10), Rgb32(255, 128, 255), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltMul(0, 0, s, nullptr); },
       Rgb32(254, 64, 9)},
      {"add clears byte 3", 0xFF000000u | Rgb32(1, 1, 1), 0xFF000000u, 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAdd(0, 0, s, nullptr); },
       Rgb32(1, 1, 1)},
      {"alpha level 0 keeps", Rgb32(10, 200, 255), Rgb32(99, 0, 7), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(0, 0, s, nullptr, 0); },
       Rgb32(10, 200, 255)},
      {"alpha level 255 gives s - 1", 0, 0xFFFFFF, 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(0, 0, s, nullptr, 255); },
       Rgb32(254, 254, 254)},
      {"alpha level uses its low byte", 0, 0xFFFFFF, 0,
       [](DrawSurface& d, Surface* s, Surface*) {
         // Only 0x80 of 0x180 counts: 255 * 128 >> 8 = 127.
         return d.BltAlphaLevel(0, 0, s, nullptr, 0x180);
       },
       Rgb32(127, 127, 127)},
      {"alpha per channel", Rgb32(200, 200, 200), Rgb32(0, 100, 40), 0,
       [](DrawSurface& d, Surface* s, Surface*) {
         // Each channel has its own level. Red at level 0 stays 200, green gives (6400 + 38200) >>
         // 8 = 174 and blue gives 10200 >> 8 = 39. The two weights add up to 255, not 256.
         return d.BltAlpha(0, 0, s, nullptr, Colorref(0, 64, 255));
       },
       Rgb32(200, (100 * 64 + 200 * 191) >> 8, (40 * 255 + 200 * 0) >> 8)},
      {"half", Rgb32(200, 0, 100), Rgb32(0, 200, 100), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltHalf(0, 0, s, nullptr); },
       Rgb32(200 * 128 >> 8, 200 * 127 >> 8, 100 * 255 >> 8)},
      {"key alpha skips the key", Rgb32(1, 2, 3), Rgb32(255, 0, 255), 0,
       [=](DrawSurface& d, Surface* s, Surface*) {
         // The key is compared before any blending; a level of 0x80 would otherwise have changed
         // the pixel.
         return d.BltKeyAlpha(0, 0, s, nullptr, magenta, 0x808080);
       },
       Rgb32(1, 2, 3)},
      {"key skips the key", Rgb32(1, 2, 3), Rgb32(255, 0, 255), 0,
       [=](DrawSurface& d, Surface* s, Surface*) { return d.BltKey(0, 0, s, nullptr, magenta); },
       Rgb32(1, 2, 3)},
      {"key compares byte 3", Rgb32(1, 2, 3), 0xFF000000u | Rgb32(255, 0, 255), 0,
       [=](DrawSurface& d, Surface* s, Surface*) { return d.BltKey(0, 0, s, nullptr, magenta); },
       0xFF000000u | Rgb32(255, 0, 255)},
      {"key ignores the key's byte 3", Rgb32(1, 2, 3), Rgb32(255, 0, 255), 0,
       [=](DrawSurface& d, Surface* s, Surface*) {
         // The key is cut to 24 bits but the source pixel is not. This row still matches, while
         // the row above, with byte 3 set in the pixel, is copied.
         return d.BltKey(0, 0, s, nullptr, magenta | 0xFF000000u);
       },
       Rgb32(1, 2, 3)},
      {"plain copy keeps byte 3", 0, 0xAB123456u, 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.Blt(0, 0, s, nullptr); }, 0xAB123456u},
      {"masked zero mask keeps every bit", 0xEE445566u, Rgb32(9, 9, 9), 0, Masked, 0xEE445566u},
      {"masked", Rgb32(100, 100, 100), Rgb32(200, 0, 50), Rgb32(255, 128, 0), Masked,
       Rgb32((100 * 0 + 200 * 255) >> 8, (100 * 127 + 0) >> 8, (100 * 255) >> 8)},
      {"masked scaled 1.0", Rgb32(100, 100, 100), Rgb32(200, 0, 50), Rgb32(255, 128, 3),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // At a scale of 1.0 the mask acts unchanged: 51000 >> 8 = 199, 12700 >> 8 = 49 and 25350
         // >> 8 = 99.
         return d.BltMaskedScaled(0, 0, s, nullptr, m, 0, 0, 1.0f);
       },
       Rgb32((200 * 255) >> 8, (100 * 127) >> 8, (100 * 252 + 50 * 3) >> 8)},
      {"masked scaled 0.5", Rgb32(100, 100, 100), Rgb32(200, 0, 50), Rgb32(255, 128, 3),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Scaled mask values are truncated: 255, 128 and 3 become 127, 64 and 1. Red is then
         // (12800 + 25400) >> 8 = 149.
         return d.BltMaskedScaled(0, 0, s, nullptr, m, 0, 0, 0.5f);
       },
       Rgb32((100 * 128 + 200 * 127) >> 8, (100 * 191) >> 8, (100 * 254 + 50 * 1) >> 8)},
      {"masked scaled never carries", Rgb32(100, 100, 100), Rgb32(200, 0, 50), Rgb32(255, 200, 100),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // 255, 200 and 100 times 3 all exceed a byte and must stop at 255. A value that wrapped
         // or carried into the next channel would give other weights.
         return d.BltMaskedScaled(0, 0, s, nullptr, m, 0, 0, 3.0f);
       },
       Rgb32((200 * 255) >> 8, 0, (50 * 255) >> 8)},
      {"masked scaled negative", Rgb32(100, 100, 100), Rgb32(200, 0, 50), Rgb32(255, 200, 100),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Negative products stop at 0, but the pixel is still written through the formula, so 100
         // * 255 >> 8 = 99 is expected and not the untouched 100.
         return d.BltMaskedScaled(0, 0, s, nullptr, m, 0, 0, -2.0f);
       },
       Rgb32(99, 99, 99)},
      {"masked mul", Rgb32(100, 100, 100), Rgb32(200, 128, 50), Rgb32(255, 0, 128),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // The source is first blended over the destination by the mask, and the result is then
         // multiplied by the source. Blue goes 19100 >> 8 = 74, then 74 * 50 >> 8 = 14. Where the
         // mask is 0 the multiplication still applies, so green drops to 49.
         return d.BltMaskedMul(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb32(((200 * 255 >> 8) * 200) >> 8, ((100 * 255 >> 8) * 128) >> 8,
             (((50 * 128 + 100 * 127) >> 8) * 50) >> 8)},
      {"masked mul blend", Rgb32(100, 100, 100), Rgb32(200, 128, 50), Rgb32(255, 0, 128),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Here the mask chooses between the product of both pixels and the source, using exact
         // division by 255. Mask 255 gives the source's 200, mask 0 gives the product 50, and 128
         // gives 9 + 25 = 34.
         return d.BltMaskedMulBlend(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb32(200, 100 * 128 / 255, (100 * 50 / 255) * 127 / 255 + 50 * 128 / 255)},
      {"mask value matches blue", Rgb32(1, 1, 1), Rgb32(7, 7, 7), Rgb32(0, 0, 40),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Only the blue byte of the mask is compared with the value; the other two channels are 0
         // here and do not prevent the copy.
         return d.BltMaskValue(0, 0, s, nullptr, m, 0, 0, 40);
       },
       Rgb32(7, 7, 7)},
      {"mask value other blue", Rgb32(1, 1, 1), Rgb32(7, 7, 7), Rgb32(40, 40, 41),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Red and green equal the value 40 but blue is 41, so nothing is copied.
         return d.BltMaskValue(0, 0, s, nullptr, m, 0, 0, 40);
       },
       Rgb32(1, 1, 1)},
      {"dodge white source", Rgb32(0, 17, 254), 0xFFFFFF, 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltDodge(0, 0, s, nullptr); },
       Rgb32(255, 255, 255)},
      {"dodge black source", Rgb32(0, 17, 254), 0, 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltDodge(0, 0, s, nullptr); },
       Rgb32(0, 17, 254)},
      {"dodge key skips", Rgb32(0, 17, 254), 0xFFFFFF, 0,
       [](DrawSurface& d, Surface* s,
          Surface*) { return d.BltDodgeKey(0, 0, s, nullptr, 0xFFFFFF); },
       Rgb32(0, 17, 254)},
      {"dodge middle", Rgb32(100, 100, 100), Rgb32(128, 64, 0), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltDodge(0, 0, s, nullptr); },
       Rgb32(101 * 255 / 128, 101 * 255 / 192, 100)},
      {"masked mul dodge", Rgb32(100, 100, 100), Rgb32(255, 255, 255), Rgb32(128, 0, 255),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // The source is scaled by the mask before the dodge: 255 * 128 >> 8 = 127 leaves a
         // divisor of 129 and a result of 199. Blue scales to 254, leaving a divisor of 2, and
         // saturates.
         return d.BltMaskedMulDodge(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb32(101 * 255 / 129, 100, 255)},
      {"masked mul dodge zero mask", 0xCC000001u, 0xFFFFFF, 0,
       [](DrawSurface& d, Surface* s, Surface* m) {
         // A zero mask pixel skips the write altogether, so byte 3 survives as well.
         return d.BltMaskedMulDodge(0, 0, s, nullptr, m, 0, 0);
       },
       0xCC000001u},
      {"overlay dark", Rgb32(100, 5, 5), Rgb32(200, 0, 0), Rgb32(255, 0, 0),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Only the red channels are read. Red 200 under mask 255 becomes 199, is overlaid on the
         // destination's red 100, and the single result goes into all three channels, replacing
         // the green and blue of 5.
         return d.BltMaskedOverlay(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb32(OverlayChannel(199, 100), OverlayChannel(199, 100), OverlayChannel(199, 100))},
      {"overlay light", Rgb32(200, 5, 5), Rgb32(100, 0, 0), Rgb32(128, 0, 0),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // A destination red of 200 takes the light branch; the source scales to 100 * 128 >> 8 =
         // 50.
         return d.BltMaskedOverlay(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb32(OverlayChannel(50, 200), OverlayChannel(50, 200), OverlayChannel(50, 200))},
      {"overlay zero mask", 0x11223344u, Rgb32(100, 0, 0), 0,
       [](DrawSurface& d, Surface* s, Surface* m) {
         // With a zero mask the pixel is not turned grey either, and all 32 bits stay.
         return d.BltMaskedOverlay(0, 0, s, nullptr, m, 0, 0);
       },
       0x11223344u},
  };
  for (const auto& c : cases) {
    // Starting from -1 keeps a result that was not set from passing as success.
    int result = -1;
    const uint32_t got = RunBlend<MemDrawSurface32>(c, &result);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(got, c.after) << c.name << std::hex << " got 0x" << got << " want 0x" << c.after;
  }
  // Overlay by the formula: dark destination doubles the product, light one screens.
  EXPECT_EQ(OverlayChannel(199, 100),
            static_cast<uint32_t>(199 / 255.0 * (100 / 255.0) * 2.0 * 255.0));
  // These two checks tie OverlayChannel to its formula, since the overlay rows above use the same
  // function for their expected values. By hand they come to 156 and 255 - 88 = 167.
  EXPECT_EQ(OverlayChannel(50, 200),
            255u - static_cast<uint32_t>((1 - 50 / 255.0) * (1 - 200 / 255.0) * 2.0 * 255.0));
}

// The five-bit blends divide by 31, so full values are exact: 31 times 31 gives 31, and alpha
// level 255 gives the source itself, unlike the 32-bit format. Half uses weights 15 for the source
// and 16 for the destination, as blue shows: (300 + 160) / 31 = 14.
TEST(DrawBlit, BlendsGiveTheirFormulaValues16) {
  const uint32_t magenta = Colorref(255, 0, 255);
  const BlendCase cases[] = {
      {"add", Rgb16(20, 5, 31), Rgb16(20, 5, 1), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAdd(0, 0, s, nullptr); },
       Rgb16(31, 10, 31)},
      {"sub", Rgb16(20, 5, 31), Rgb16(2, 6, 1), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltSub(0, 0, s, nullptr); },
       Rgb16(18, 0, 30)},
      {"mul", Rgb16(31, 20, 10), Rgb16(31, 16, 3), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltMul(0, 0, s, nullptr); },
       Rgb16(31, 20 * 16 / 31, 10 * 3 / 31)},
      {"alpha level 255 is the source", Rgb16(3, 9, 27), Rgb16(30, 1, 17), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(0, 0, s, nullptr, 255); },
       Rgb16(30, 1, 17)},
      {"alpha level 0 keeps", Rgb16(3, 9, 27), Rgb16(30, 1, 17), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(0, 0, s, nullptr, 0); },
       Rgb16(3, 9, 27)},
      {"half", Rgb16(31, 0, 10), Rgb16(0, 31, 20), 0,
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltHalf(0, 0, s, nullptr); },
       Rgb16(16 * 31 / 31, 15 * 31 / 31, (15 * 20 + 16 * 10) / 31)},
      {"key skips 0x7C1F", Rgb16(1, 2, 3), 0x7C1F, 0,
       [=](DrawSurface& d, Surface* s, Surface*) { return d.BltKey(0, 0, s, nullptr, magenta); },
       Rgb16(1, 2, 3)},
      {"key copies other pixels", Rgb16(1, 2, 3), 0x7C1E, 0,
       [=](DrawSurface& d, Surface* s, Surface*) { return d.BltKey(0, 0, s, nullptr, magenta); },
       0x7C1E},
      {"key uses top five bits", Rgb16(1, 2, 3), 0x7C1F, 0,
       [](DrawSurface& d, Surface* s, Surface*) {
         // Each key channel loses its low three bits: 250, 7 and 248 become 31, 0 and 31, which is
         // 0x7C1F.
         return d.BltKey(0, 0, s, nullptr, Colorref(250, 7, 248));
       },
       Rgb16(1, 2, 3)},
      {"masked", Rgb16(10, 10, 10), Rgb16(31, 0, 20), Rgb16(31, 16, 0), Masked,
       Rgb16(31, 10 * 15 / 31, 10)},
      {"masked mul blend", Rgb16(10, 10, 10), Rgb16(31, 16, 20), Rgb16(31, 0, 16),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // Blue shows the separate truncations: 10 * 20 / 31 = 6, then 6 * 15 / 31 = 2, plus 20 *
         // 16 / 31 = 10, which makes 12.
         return d.BltMaskedMulBlend(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb16(31, 10 * 16 / 31, (10 * 20 / 31) * 15 / 31 + 20 * 16 / 31)},
      {"mask value uses the 5-bit blue", Rgb16(1, 1, 1), Rgb16(7, 7, 7), Rgb16(31, 0, 12),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // The value 12 is compared directly with the five-bit blue, without widening either side.
         return d.BltMaskValue(0, 0, s, nullptr, m, 0, 0, 12);
       },
       Rgb16(7, 7, 7)},
      {"masked mul dodge is masked", Rgb16(10, 10, 10), Rgb16(31, 0, 20), Rgb16(31, 16, 0),
       [](DrawSurface& d, Surface* s, Surface* m) {
         // On 16-bit surfaces this call does no dodge; pixels and result are those of the "masked"
         // row.
         return d.BltMaskedMulDodge(0, 0, s, nullptr, m, 0, 0);
       },
       Rgb16(31, 10 * 15 / 31, 10)},
  };
  for (const auto& c : cases) {
    int result = -1;
    const uint32_t got = RunBlend<MemDrawSurface16>(c, &result);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(got, c.after) << c.name << std::hex << " got 0x" << got << " want 0x" << c.after;
  }
}

// These calls must report success and leave the pixels alone, so a caller cannot tell from the
// result that nothing was drawn. Even a missing source returns 0 here.
TEST(DrawBlit, ThirtyTwoBitOnlyOperationsDoNothingOn16Bit) {
  auto d = MakeSurface<MemDrawSurface16>(8, 8), s = MakeSurface<MemDrawSurface16>(8, 8),
       m = MakeSurface<MemDrawSurface16>(8, 8);
  FillRandom(*d, 1);
  FillRandom(*s, 2);
  FillRandom(*m, 3);
  // Surfaces are compared by content, so the starting pixels are kept in a copy before any of the
  // calls run.
  auto before = MakeSurface<MemDrawSurface16>(8, 8);
  CopyPixels(*before, *d);
  const SurfaceRect r{0, 0, 8, 8};
  struct Case {
    const char* name;
    std::function<int()> op;
  } cases[] = {
      {"masked scaled",
       [&] { return d->BltMaskedScaled(0, 0, s.get(), nullptr, m.get(), 0, 0, 1.0f); }},
      {"masked mul", [&] { return d->BltMaskedMul(0, 0, s.get(), nullptr, m.get(), 0, 0); }},
      {"dodge", [&] { return d->BltDodge(0, 0, s.get(), nullptr); }},
      {"dodge key", [&] { return d->BltDodgeKey(0, 0, s.get(), nullptr, 0); }},
      {"dodge colour", [&] { return d->DodgeColor(0, 0, 0xFFFFFF, &r); }},
      {"overlay", [&] { return d->BltMaskedOverlay(0, 0, s.get(), nullptr, m.get(), 0, 0); }},
      {"dodge without source", [&] { return d->BltDodge(0, 0, nullptr, nullptr); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.op(), 0) << c.name;
    EXPECT_TRUE(SamePixels(*d, *before)) << c.name;
  }
  // d still holds its starting pixels, so e begins equal to it. Both then take the same offsets
  // and mask point, once through each name, and must end equal.
  auto e = MakeSurface<MemDrawSurface16>(8, 8);
  CopyPixels(*e, *before);
  EXPECT_EQ(d->BltMaskedMulDodge(1, 2, s.get(), nullptr, m.get(), 3, 0), 0);
  EXPECT_EQ(e->BltMasked(1, 2, s.get(), nullptr, m.get(), 3, 0), 0);
  EXPECT_TRUE(SamePixels(*d, *e));
}

// The sixteen levels divide each 4 by 4 cell of pixels between them. The size of 13 by 11 is no
// multiple of four, so cut-off cells at the right and bottom edges are covered too.
TEST(DrawBlit, DissolveLevelsTogetherCopyEveryPixelOnce) {
  auto s = MakeSurface<MemDrawSurface32>(13, 11);
  FillRandom(*s, 4, true);
  auto d = MakeSurface<MemDrawSurface32>(13, 11);
  for (int32_t level = 0; level < 16; ++level) {
    // Each level adds exactly the pixels of its own (row, column) class.
    int changed = 0;
    // A fresh copy for each level separates the pixels this level writes from those earlier levels
    // already wrote.
    auto before = MakeSurface<MemDrawSurface32>(13, 11);
    CopyPixels(*before, *d);
    ASSERT_EQ(d->BltDissolve(0, 0, s.get(), nullptr, level), 0);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x) {
        // The tables give each level one row and one column within the 4 by 4 cell.
        const bool in_level = y % 4 == kDissolveRow[level] && x % 4 == kDissolveCol[level];
        EXPECT_EQ(Px(*d, x, y), in_level ? Px(*s, x, y) : Px(*before, x, y));
        changed += in_level;
      }
    EXPECT_GT(changed, 0);
  }
  // If two levels shared a cell position, another would be left out and this comparison would
  // fail.
  EXPECT_TRUE(SamePixels(*d, *s));
}

TEST(DrawBlit, DissolveLevelsOutsideTheTableAreRejected) {
  auto s = MakeSurface<MemDrawSurface16>(8, 8), d = MakeSurface<MemDrawSurface16>(8, 8);
  FillRandom(*s, 1);
  // A single level outside 0 to 15 is an error with result 2, while a range skips such levels
  // silently.
  EXPECT_EQ(d->BltDissolve(0, 0, s.get(), nullptr, 16), 2);
  EXPECT_EQ(d->BltDissolve(0, 0, s.get(), nullptr, -1), 2);
  // The end of a range is not included, so 5 to 5 is a valid range that draws nothing. Reversed
  // bounds are an error.
  EXPECT_EQ(d->BltDissolveRange(0, 0, s.get(), nullptr, 5, 5), 0);
  EXPECT_EQ(d->BltDissolveRange(0, 0, s.get(), nullptr, 6, 5), 2);
  // Neither the rejected calls nor the empty range may have written, so d must still match a newly
  // made surface.
  EXPECT_EQ(Checksum(*d), Checksum(*MakeSurface<MemDrawSurface16>(8, 8)));
  // Out-of-table levels inside a range are skipped, the rest drawn.
  EXPECT_EQ(d->BltDissolveRange(0, 0, s.get(), nullptr, -3, 20), 0);
  EXPECT_TRUE(SamePixels(*d, *s));
  // The same onto itself, one level at a time, over a range a script could
  // make as wide as the integers go.
  auto t = MakeSurface<MemDrawSurface16>(8, 8);
  FillRandom(*t, 2);
  const uint32_t before = Checksum(*t);
  // Copying a surface onto itself leaves its pixels as they are, so what matters is that the call
  // returns 0 in reasonable time; stepping through the whole range would mean about four thousand
  // million levels.
  EXPECT_EQ(t->BltDissolveRange(0, 0, t.get(), nullptr, INT32_MIN, INT32_MAX), 0);
  EXPECT_EQ(Checksum(*t), before);
}

// The pattern is tied to the destination column and not to the start of the source. A picture
// drawn at x = 1 therefore writes the same destination columns as one drawn at x = 0, and
// neighbouring pieces join without a seam.
TEST(DrawBlit, CheckerboardPhaseFollowsTheDestinationX) {
  for (int32_t x : {0, 1}) {
    auto s = MakeSurface<MemDrawSurface16>(8, 4), d = MakeSurface<MemDrawSurface16>(10, 4);
    FillWith(*s, [](int32_t, int32_t) { return 0x7FFFu; });
    ASSERT_EQ(d->BltCheck(x, 0, s.get(), nullptr), 0);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Px(*d, x + i, j) != 0, (i + j + x) % 2 == 0) << x << ": " << i << "," << j;
  }
  auto s = MakeSurface<MemDrawSurface32>(6, 2), d = MakeSurface<MemDrawSurface32>(6, 2);
  // Column 2 holds the key colour and lies on the pattern in row 0, so it separates the key test
  // from the pattern test.
  FillWith(*s, [](int32_t x, int32_t) { return x == 2 ? 0x00FF00FFu : 0x00FFFFFFu; });
  ASSERT_EQ(d->BltKeyCheck(0, 0, s.get(), nullptr, Colorref(255, 0, 255)), 0);
  EXPECT_EQ(Px(*d, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Px(*d, 2, 0), 0u);  // on the pattern but the key
  EXPECT_EQ(Px(*d, 4, 0), 0xFFFFFFu);
  // Column 1 is off the pattern in row 0 and on it in row 1.
  EXPECT_EQ(Px(*d, 1, 0), 0u);
  EXPECT_EQ(Px(*d, 1, 1), 0xFFFFFFu);
}

// Beyond the clipped sizes, this checks which source pixel lands on which destination pixel. A
// clip that moved the destination start without moving the source start would copy the right
// number of pixels from the wrong place.
TEST(DrawBlit, ClippingPairsTheRightPixels) {
  struct Case {
    const char* name;
    int32_t x, y;
    SurfaceRect rect;
    int32_t dst_x, dst_y, src_x, src_y, w, h;  // expected copied block
  } cases[] = {
      {"negative destination", -10, -20, {0, 0, 100, 100}, 0, 0, 10, 20, 90, 80},
      {"past the far edges", 1000, 760, {0, 0, 100, 100}, 1000, 760, 0, 0, 24, 8},
      {"negative source start", 0, 0, {-5, 0, 10, 3}, 5, 0, 0, 0, 10, 3},
  };
  for (const auto& c : cases) {
    auto s = MakeSurface<MemDrawSurface16>(100, 100);
    // Each source pixel encodes its own position: the low five bits of x and y in red and green,
    // the next two bits of each in blue. That is unique for coordinates up to 99.
    FillWith(
        *s, [](int32_t x, int32_t y) { return Rgb16(x & 31, y & 31, (x >> 5) | ((y >> 5) << 2)); });
    auto d = MakeSurface<MemDrawSurface16>(1024, 768);
    // Blue is at most 15 in the source, so no source pixel equals this background.
    FillWith(*d, [](int32_t, int32_t) { return 0x7FFFu; });
    ASSERT_EQ(d->Blt(c.x, c.y, s.get(), &c.rect), 0) << c.name;
    int copied = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        const bool in = x >= c.dst_x && x < c.dst_x + c.w && y >= c.dst_y && y < c.dst_y + c.h;
        if (in) {
          // Maps the destination position back through the expected start of the block.
          ASSERT_EQ(Px(*d, x, y), Px(*s, c.src_x + x - c.dst_x, c.src_y + y - c.dst_y)) << c.name;
          ++copied;
        } else {
          ASSERT_EQ(Px(*d, x, y), 0x7FFF) << c.name << " at " << x << "," << y;
        }
      }
    // Confirms that the whole expected block lies inside the destination, which the loop alone
    // would not show.
    EXPECT_EQ(copied, c.w * c.h) << c.name;
  }
}

TEST(DrawBlit, MaskPointTravelsWithTheSource) {
  auto s = MakeSurface<MemDrawSurface32>(10, 4), m = MakeSurface<MemDrawSurface32>(10, 4);
  // The column number is stored in red, so the result tells which source column was drawn.
  FillWith(*s, [](int32_t x, int32_t) { return Rgb32(x * 10, 0, 0); });
  FillWith(*m, [](int32_t x, int32_t) { return x == 0 ? 0xFFFFFFu : 0u; });
  auto d = MakeSurface<MemDrawSurface32>(10, 4);
  // Mask point (-3, 0): destination and source start move 3 pixels right,
  // where mask column 0 meets source column 3.
  ASSERT_EQ(d->BltMasked(0, 0, s.get(), nullptr, m.get(), -3, 0), 0);
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(Px(*d, x, 0), x == 3 ? Rgb32(30 * 255 >> 8, 0, 0) : 0u) << x;
}

namespace {

// One log shared by the three surfaces of a call, so the text records the order across them.
struct LockLog {
  std::string text;
};

// Records each lock as the surface's letter and a plus sign, each unlock as the letter and a minus
// sign, and then lets the base class do the work. Failures and results therefore stay those of the
// real surface.
class LoggingSurface : public MemDrawSurface32 {
 public:
  LoggingSurface(LockLog* log, char name) : MemDrawSurface32(nullptr), log_(log), name_(name) {}
  void* Lock() override {
    // Written before the base call, so an attempt that fails is logged as well: "d+" without a
    // matching "d-" is a lock that did not succeed.
    log_->text += name_;
    log_->text += '+';
    return MemDrawSurface32::Lock();
  }
  int Unlock() override {
    log_->text += name_;
    log_->text += '-';
    return MemDrawSurface32::Unlock();
  }

 private:
  // Not owned; the log has to outlive the surfaces that write to it.
  LockLog* log_;
  char name_;
};

std::unique_ptr<LoggingSurface> Logging(LockLog* log, char name, bool with_pixels) {
  auto s = std::make_unique<LoggingSurface>(log, name);
  // The three surfaces get the same renderer id, as if one renderer had made them.
  s->SetRendererId(1);
  // Without Create the surface has no pixels, which is how the table makes a lock fail.
  if (with_pixels) s->Create(8, 8);
  return s;
}

}  // namespace

// Locks are taken in the order destination, source, mask and released in reverse. A failed lock
// ends the call with 26 after releasing only those already held: with an empty mask, s and d are
// unlocked but m is not. An area negative both ways returns 29 before any lock, even when no
// surface has pixels, while one that is empty in a single direction still locks all three and
// returns 0.
TEST(DrawBlit, FrameLocksInOrderAndUnlocksWhatItLocked) {
  struct Case {
    const char* name;
    bool dst_pixels, src_pixels, mask_pixels;
    int32_t x;  // 100 puts the area outside
    SurfaceRect rect;
    int result;
    const char* log;
  } cases[] = {
      {"all present", true, true, true, 0, {0, 0, 8, 8}, 0, "d+s+m+m-s-d-"},
      {"destination empty", false, true, true, 0, {0, 0, 8, 8}, 26, "d+"},
      {"source empty", true, false, true, 0, {0, 0, 8, 8}, 26, "d+s+d-"},
      {"mask empty", true, true, false, 0, {0, 0, 8, 8}, 26, "d+s+m+s-d-"},
      {"negative both ways", true, true, true, 0, {5, 5, 2, 2}, 29, ""},
      {"negative both ways before any lock", false, false, false, 0, {5, 5, 2, 2}, 29, ""},
      {"empty one way still locks", true, true, true, 0, {0, 0, 0, 8}, 0, "d+s+m+m-s-d-"},
  };
  for (const auto& c : cases) {
    // Declared ahead of the surfaces so that it is destroyed after them.
    LockLog log;
    auto d = Logging(&log, 'd', c.dst_pixels), s = Logging(&log, 's', c.src_pixels),
         m = Logging(&log, 'm', c.mask_pixels);
    EXPECT_EQ(d->BltMasked(c.x, 0, s.get(), &c.rect, m.get(), 0, 0), c.result) << c.name;
    EXPECT_EQ(log.text, c.log) << c.name;
  }
}

// 3 reports a missing surface or rectangle, 27 a surface of the other pixel format and 29 an area
// negative both ways. None of these calls may change the destination.
TEST(DrawBlit, MissingOrMismatchedSurfacesAreRejected) {
  auto d = MakeSurface<MemDrawSurface32>(8, 8), s = MakeSurface<MemDrawSurface32>(8, 8);
  auto narrow = MakeSurface<MemDrawSurface16>(8, 8);
  FillRandom(*d, 1);
  const uint32_t before = Checksum(*d);
  const SurfaceRect r{0, 0, 4, 4};
  struct Case {
    const char* name;
    std::function<int()> op;
    int result;
  } cases[] = {
      {"blt without source", [&] { return d->Blt(0, 0, nullptr, nullptr); }, 3},
      {"masked without source", [&] { return d->BltMasked(0, 0, nullptr, nullptr, s.get(), 0, 0); },
       3},
      {"masked without mask", [&] { return d->BltMasked(0, 0, s.get(), nullptr, nullptr, 0, 0); },
       3},
      {"overlay without mask",
       [&] { return d->BltMaskedOverlay(0, 0, s.get(), nullptr, nullptr, 0, 0); }, 3},
      {"dodge colour without rectangle", [&] { return d->DodgeColor(0, 0, 0xFFFFFF, nullptr); }, 3},
      {"dodge colour negative both ways",
       [&] {
         // Width and height are both -3.
         const SurfaceRect back{4, 4, 1, 1};
         return d->DodgeColor(0, 0, 0xFFFFFF, &back);
       },
       29},
      {"16-bit source on 32-bit", [&] { return d->Blt(0, 0, narrow.get(), nullptr); }, 27},
      {"16-bit mask on 32-bit",
       [&] { return d->BltMasked(0, 0, s.get(), nullptr, narrow.get(), 0, 0); }, 27},
      {"16-bit blur source", [&] { return d->Blur(1, narrow.get(), nullptr, 1); }, 27},
      {"32-bit rotate target of 16-bit", [&] { return narrow->Rotate(d.get(), 0.0f, 0); }, 27},
      {"area empty one way",
       [&] { return d->BltAdd(0, 0, s.get(), &r) * 0 + d->BltAdd(9, 0, s.get(), &r); }, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.op(), c.result) << c.name;
    // The last row expects 0, not an error: x = 9 on a surface 8 pixels wide leaves a width of -1
    // but a height of 4, so only one direction is empty.
    EXPECT_EQ(Checksum(*d), before) << c.name;
  }
}

TEST(DrawBlit, DodgeColorChangesOnlyItsAreaInsideTheSurface) {
  auto d = MakeSurface<MemDrawSurface32>(10, 6);
  FillWith(*d, [](int32_t, int32_t) { return Rgb32(100, 0, 200); });
  const SurfaceRect size{50, 50, 56, 53};  // only the width 6 and height 3 count
  // Six columns from 7 and three rows from -1 are cut to columns 7 to 9 and rows 0 and 1.
  ASSERT_EQ(d->DodgeColor(7, -1, Colorref(128, 255, 0), &size), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = x >= 7 && y < 2;
      // Red 100 under 128 gives 101 * 255 / 128 = 201. Green shows that even 0 reaches 255 under a
      // full colour channel, and blue that a colour channel of 0 changes nothing.
      EXPECT_EQ(Px(*d, x, y), in ? Rgb32(101 * 255 / 128, 255, 200) : Rgb32(100, 0, 200))
          << x << "," << y;
    }
}

// Every operation that treats pixels independently gives the same picture
// over an area as one pixel at a time, for the widths where four-at-a-time
// loops and their tails meet.
TEST(DrawBlit, WholeAreaEqualsOnePixelAtATime) {
  using Op = std::function<int(DrawSurface&, int32_t, int32_t, Surface*, const SurfaceRect*,
                               Surface*, int32_t, int32_t)>;
  // Each channel is a multiple of 8, so the key converts to five bits without loss and the same
  // colour can be planted in both formats.
  const uint32_t key = Colorref(0x40, 0x80, 0xC0);
  // All operations share one signature so that a single loop can drive them; those without a mask
  // ignore the last three arguments.
  const std::pair<const char*, Op> ops[] = {
      {"Blt", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                 int) { return d.Blt(x, y, s, r); }},
      {"BltKey", [=](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                     int) { return d.BltKey(x, y, s, r, key); }},
      {"BltKeyAlpha", [=](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*,
                          int, int) { return d.BltKeyAlpha(x, y, s, r, key, 0x30A0F0); }},
      {"BltAdd", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                    int) { return d.BltAdd(x, y, s, r); }},
      {"BltSub", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                    int) { return d.BltSub(x, y, s, r); }},
      {"BltMul", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                    int) { return d.BltMul(x, y, s, r); }},
      {"BltAlphaLevel", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*,
                           int, int) { return d.BltAlphaLevel(x, y, s, r, 77); }},
      {"BltAlpha", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                      int) { return d.BltAlpha(x, y, s, r, 0xFF0810); }},
      {"BltHalf", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                     int) { return d.BltHalf(x, y, s, r); }},
      {"BltDodge", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*, int,
                      int) { return d.BltDodge(x, y, s, r); }},
      {"BltDodgeKey", [=](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface*,
                          int, int) { return d.BltDodgeKey(x, y, s, r, key); }},
      {"BltMasked", [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m,
                       int mx, int my) { return d.BltMasked(x, y, s, r, m, mx, my); }},
      {"BltMaskedScaled",
       [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m, int mx,
          int my) { return d.BltMaskedScaled(x, y, s, r, m, mx, my, 0.7f); }},
      {"BltMaskedMul",
       [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m, int mx,
          int my) { return d.BltMaskedMul(x, y, s, r, m, mx, my); }},
      {"BltMaskedMulBlend",
       [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m, int mx,
          int my) { return d.BltMaskedMulBlend(x, y, s, r, m, mx, my); }},
      {"BltMaskValue",
       [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m, int mx,
          int my) { return d.BltMaskValue(x, y, s, r, m, mx, my, 3); }},
      {"BltMaskedMulDodge",
       [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m, int mx,
          int my) { return d.BltMaskedMulDodge(x, y, s, r, m, mx, my); }},
      {"BltMaskedOverlay",
       [](DrawSurface& d, int x, int y, Surface* s, const SurfaceRect* r, Surface* m, int mx,
          int my) { return d.BltMaskedOverlay(x, y, s, r, m, mx, my); }},
  };
  // The argument is used only for its type, which selects the surface class.
  auto run = [&](auto tag) {
    using Surf = decltype(tag);
    auto s = MakeSurface<Surf>(16, 4), m = MakeSurface<Surf>(16, 4);
    FillRandom(*s, 21);
    FillRandom(*m, 22);
    // Zero mask pixels and key pixels sprinkled in.
    for (int x = 0; x < 16; x += 3) Px(*m, x, 1) = 0;
    // Puts the key colour into columns 1, 5, 9 and 13 of row 2, so keyed operations meet skipped
    // and drawn pixels within one group of four.
    for (int x = 1; x < 16; x += 4)
      Px(*s, x, 2) = static_cast<std::remove_reference_t<decltype(Px(*s, 0, 0))>>(
          std::is_same_v<Surf, MemDrawSurface16> ? Rgb16(0x40 >> 3, 0x80 >> 3, 0xC0 >> 3)
                                                 : Rgb32(0x40, 0x80, 0xC0));
    for (const auto& [name, op] : ops) {
      // Widths 1 to 9 cover a tail with no full group, one and two full groups, and each tail
      // length after a group.
      for (int32_t w = 1; w <= 9; ++w) {
        // Made anew for each operation and width, with identical pixels, so no result depends on
        // the one before.
        auto whole = MakeSurface<Surf>(16, 4), single = MakeSurface<Surf>(16, 4);
        FillRandom(*whole, 23);
        CopyPixels(*single, *whole);
        // Source column 2, destination column 1 and mask column 5 differ, so an offset taken from
        // the wrong surface shows. At width 9 the furthest column used is 13 of 16, so nothing is
        // clipped.
        const SurfaceRect area{2, 0, 2 + w, 4};
        ASSERT_EQ(op(*whole, 1, 0, s.get(), &area, m.get(), 5, 0), 0);
        for (int32_t j = 0; j < 4; ++j)
          for (int32_t i = 0; i < w; ++i) {
            // The same pixel on its own: source, destination and mask all advance by i and j.
            const SurfaceRect one{2 + i, j, 3 + i, j + 1};
            ASSERT_EQ(op(*single, 1 + i, j, s.get(), &one, m.get(), 5 + i, j), 0);
          }
        // The whole surfaces are compared, so a write outside the area is found as well.
        ASSERT_TRUE(SamePixels(*whole, *single)) << name << " width " << w;
      }
    }
  };
  for (const bool baseline : {false, true}) {
    // The switch is reached through a returned reference and must be set before the calls in run.
    // The operations are compared once with it off and once with it on.
    DrawLoopsBaselineOnly() = baseline;
    run(MemDrawSurface32(nullptr));
    run(MemDrawSurface16(nullptr));
  }
  // Put back because the setting outlives this test. A failed assertion inside run leaves only
  // that lambda, so this line is still reached.
  DrawLoopsBaselineOnly() = false;
}
