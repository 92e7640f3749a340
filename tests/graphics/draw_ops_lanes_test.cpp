// draw_ops_lanes_test.cpp: the hand-written AVX2 loops give the baseline
// loop's pixels over wide areas, whatever the unused top bits hold, for
// levels at the edges of their range and for blits onto the same surface.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "draw_ops_fixture.h"
#include "graphics/draw_ops.h"

namespace {

constexpr int32_t kW = 203, kH = 9;  // rows end in every tail length over the tests
constexpr uint32_t kKey = 0x4080C0;

// Random pixels with the top byte (32-bit) or bit 15 (16-bit) set as well.
template <class Surf>
void FillNoisy(Surf& s, uint32_t seed) {
  uint32_t v = seed * 2654435761u + 7;
  FillWith(s, [&](int32_t, int32_t) {
    v = v * 1664525u + 1013904223u;
    return v ^ (v >> 15);
  });
}

template <class Surf>
auto KeyPixel() {
  if constexpr (std::is_same_v<Surf, MemDrawSurface16>)
    return Rgb16(0x40 >> 3, 0x80 >> 3, 0xC0 >> 3);
  else
    return Rgb32(0x40, 0x80, 0xC0);
}

using Op = std::function<int(DrawSurface& d, Surface* s, Surface* m)>;

struct Case {
  std::string name;
  Op op;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const uint32_t alpha : {0x000000u, 0xFFFFFFu, 0x00FF80u, 0x01807Fu, 0x20A0F0u, 0x0808FFu}) {
    cases.push_back(
        {"BltAlpha " + std::to_string(alpha), [=](DrawSurface& d, Surface* s, Surface*) {
           return d.BltAlpha(0, 0, s, nullptr, alpha);
         }});
    cases.push_back(
        {"BltKeyAlpha " + std::to_string(alpha), [=](DrawSurface& d, Surface* s, Surface*) {
           return d.BltKeyAlpha(0, 0, s, nullptr, kKey & 0xFFFFFF, alpha);
         }});
  }
  for (const int32_t level : {0, 1, 8, 127, 128, 254, 255, 300, -1})
    cases.push_back(
        {"BltAlphaLevel " + std::to_string(level), [=](DrawSurface& d, Surface* s, Surface*) {
           return d.BltAlphaLevel(0, 0, s, nullptr, level);
         }});
  cases.push_back({"BltHalf", [](DrawSurface& d, Surface* s, Surface*) {
                     return d.BltHalf(0, 0, s, nullptr);
                   }});
  cases.push_back({"BltMasked", [](DrawSurface& d, Surface* s, Surface* m) {
                     return d.BltMasked(0, 0, s, nullptr, m, 0, 0);
                   }});
  cases.push_back({"BltMasked shifted", [](DrawSurface& d, Surface* s, Surface* m) {
                     const SurfaceRect r{3, 1, kW - 2, kH};
                     return d.BltMasked(5, 0, s, &r, m, 1, 2);
                   }});
  cases.push_back({"BltKey", [](DrawSurface& d, Surface* s, Surface*) {
                     return d.BltKey(0, 0, s, nullptr, kKey);
                   }});
  // Angle 0 reads the source's last pixel; in place reads what it wrote.
  for (const float angle : {0.0f, 0.5f, -1.3f, 3.14159f, 7.0f}) {
    cases.push_back({"Rotate " + std::to_string(angle), [=](DrawSurface& d, Surface* s, Surface*) {
                       return static_cast<DrawSurface*>(s)->Rotate(&d, angle, 0);
                     }});
    cases.push_back({"Rotate in place " + std::to_string(angle),
                     [=](DrawSurface& d, Surface*, Surface*) { return d.Rotate(&d, angle, 0); }});
  }
  // Onto the same surface, the source trailing or leading the destination
  // by less than a register.
  for (const int32_t shift : {-5, -1, 1, 3, 7, 15, 17}) {
    const SurfaceRect r{8, 0, kW - 24, kH};
    const int32_t x = 8 + shift;
    cases.push_back(
        {"BltAlpha onto itself " + std::to_string(shift),
         [=](DrawSurface& d, Surface*, Surface*) { return d.BltAlpha(x, 0, &d, &r, 0x3060C0); }});
    cases.push_back({"BltKeyAlpha onto itself " + std::to_string(shift),
                     [=](DrawSurface& d, Surface*, Surface*) {
                       return d.BltKeyAlpha(x, 0, &d, &r, kKey, 0x3060C0);
                     }});
    cases.push_back(
        {"BltKey onto itself " + std::to_string(shift),
         [=](DrawSurface& d, Surface*, Surface*) { return d.BltKey(x, 0, &d, &r, kKey); }});
    cases.push_back(
        {"BltMasked onto itself " + std::to_string(shift),
         [=](DrawSurface& d, Surface* s, Surface*) { return d.BltMasked(x, 0, s, &r, &d, 8, 0); }});
  }
  return cases;
}

template <class Surf>
void ExpectBothCopiesAgree() {
  auto s = MakeSurface<Surf>(kW, kH), m = MakeSurface<Surf>(kW, kH);
  FillNoisy(*s, 2);
  FillNoisy(*m, 3);
  // Zero mask pixels alone and in runs; key pixels alone, in runs, and
  // whole rows without any.
  for (int32_t x = 0; x < kW; x += 7) Px(*m, x, 1) = 0;
  for (int32_t x = 40; x < 90; ++x) Px(*m, x, 4) = 0;
  for (int32_t x = 0; x < kW; x += 11) Px(*s, x, 2) = KeyPixel<Surf>();
  for (int32_t x = 100; x < 140; ++x) Px(*s, x, 5) = KeyPixel<Surf>();
  for (const Case& c : Cases()) {
    auto base = MakeSurface<Surf>(kW, kH), wide = MakeSurface<Surf>(kW, kH);
    FillNoisy(*base, 4);
    for (int32_t x = 0; x < kW; x += 13) Px(*base, x, 3) = KeyPixel<Surf>();
    CopyPixels(*wide, *base);
    DrawLoopsBaselineOnly() = true;
    const int base_result = c.op(*base, s.get(), m.get());
    DrawLoopsBaselineOnly() = false;
    const int wide_result = c.op(*wide, s.get(), m.get());
    EXPECT_EQ(base_result, 0) << c.name;
    EXPECT_EQ(wide_result, base_result) << c.name;
    EXPECT_TRUE(SamePixels(*base, *wide)) << c.name;
  }
}

// The wide loop gathers 16-bit pixels as words: the last pixel of the
// picture, inside a register here, must still be copied.
TEST(DrawLanes, RotationByZeroCopiesEveryPixel) {
  auto s = MakeSurface<MemDrawSurface16>(32, 4), d = MakeSurface<MemDrawSurface16>(32, 4);
  FillNoisy(*s, 5);
  for (const bool baseline : {false, true}) {
    DrawLoopsBaselineOnly() = baseline;
    FillWith(*d, [](int32_t, int32_t) { return 0; });
    ASSERT_EQ(s->Rotate(d.get(), 0.0f, 0), 0);
    EXPECT_TRUE(SamePixels(*s, *d)) << "baseline " << baseline;
  }
  DrawLoopsBaselineOnly() = false;
}

TEST(DrawLanes, WideLoopsGiveTheBaselinePixels32) { ExpectBothCopiesAgree<MemDrawSurface32>(); }
TEST(DrawLanes, WideLoopsGiveTheBaselinePixels16) { ExpectBothCopiesAgree<MemDrawSurface16>(); }

}  // namespace
