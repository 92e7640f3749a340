// draw_ops_random_test.cpp: a fixed sequence of random operations at random
// rectangles in both formats, checked by the checksum of the picture, so that
// any change to any pixel of any operation shows.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "draw_ops_fixture.h"
#include "graphics/draw_ops.h"

namespace {

struct Rng {
  uint32_t state;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
  int32_t In(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  uint32_t Colour() { return Next() & 0xFFFFFFu; }
  SurfaceRect Rect() {
    const int32_t x0 = In(-20, 90), y0 = In(-20, 70);
    return {x0, y0, x0 + In(-4, 60), y0 + In(-4, 50)};
  }
};

using Op = std::function<int(DrawSurface&, Surface*, Surface*, Rng&)>;

const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.Fill(g.Colour(), &r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.FrameRect(g.Colour(), &r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.AddColor(g.Colour(), &r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.SubColor(g.Colour(), &r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.ScreenColor(g.Colour(), &r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.MulColor(g.Colour(), &r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.GreyAverage(&r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.GreyWeighted(&r); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        const int32_t n = g.In(1, 40), s = g.In(1, 5);
        return d.Mosaic(n, &r, s, g.In(-50, 50), g.In(-50, 50));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto r = g.Rect();
        const int32_t radius = g.In(1, 6), step = g.In(1, 3);
        return d.Blur(radius, (g.Next() & 1) ? s : &d, &r, step);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.Sepia(&r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        const float angle = static_cast<float>(g.In(-700, 700)) / 100.0f;
        return static_cast<DrawSurface*>(s)->Rotate(&d, angle, 0);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.Blt(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltKey(g.In(-30, 90), g.In(-30, 70), s, &r, g.Colour()); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltKeyCheck(g.In(-30, 90), g.In(-30, 70), s, &r, g.Colour()); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.BltKeyAlpha(g.In(-30, 90), g.In(-30, 70), s, &r, g.Colour(), g.Colour());
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltCheck(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto r = g.Rect();
        const int32_t a = g.In(0, 16);
        return d.BltDissolveRange(g.In(-30, 90), g.In(-30, 70), s, &r, a, g.In(a, 16));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltDissolve(g.In(-30, 90), g.In(-30, 70), s, &r, g.In(0, 15)); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltAdd(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltSub(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltMul(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltAlphaLevel(g.In(-30, 90), g.In(-30, 70), s, &r, g.In(0, 300)); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltAlpha(g.In(-30, 90), g.In(-30, 70), s, &r, g.Colour()); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltHalf(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        return d.BltMasked(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40));
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        const float f = static_cast<float>(g.In(-20, 300)) / 100.0f;
        return d.BltMaskedScaled(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40), f);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        return d.BltMaskedMul(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40));
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        return d.BltMaskedMulBlend(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40));
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        return d.BltMaskValue(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40), g.In(0, 31));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltDodge(g.In(-30, 90), g.In(-30, 70), s, &r); },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) { auto r = g.Rect(); return d.BltDodgeKey(g.In(-30, 90), g.In(-30, 70), s, &r, g.Colour()); },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) { auto r = g.Rect(); return d.DodgeColor(g.In(-30, 90), g.In(-30, 70), g.Colour(), &r); },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        return d.BltMaskedMulDodge(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40));
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto r = g.Rect();
        return d.BltMaskedOverlay(g.In(-30, 90), g.In(-30, 70), s, &r, m, g.In(-20, 60), g.In(-20, 40));
      },
  };
  return ops;
}

template <class Surf>
uint32_t RunSequence(uint32_t seed, int count, std::string* results) {
  auto d = MakeSurface<Surf>(83, 61);
  auto s = MakeSurface<Surf>(70, 50);
  auto m = MakeSurface<Surf>(64, 45);
  FillRandom(*d, seed + 1);
  FillRandom(*s, seed + 2);
  FillRandom(*m, seed + 3);
  // Some zero mask pixels, as glyph masks have.
  for (int32_t y = 0; y < m->Height(); ++y)
    for (int32_t x = (y % 3); x < m->Width(); x += 3) Px(*m, x, y) = 0;
  Rng g{seed};
  const auto& ops = Ops();
  for (int i = 0; i < count; ++i) {
    const size_t which = g.Next() % ops.size();
    const int r = ops[which](*d, s.get(), m.get(), g);
    *results += static_cast<char>('a' + which % 26);
    *results += static_cast<char>('0' + r % 40);
    // Feed the picture back so later operations read earlier results.
    if (i % 7 == 6) s->Blt(0, 0, d.get(), nullptr);
  }
  int distinct = 0;
  for (int32_t x = 1; x < d->Width(); ++x) distinct += Px(*d, x, 30) != Px(*d, x - 1, 30);
  EXPECT_GT(distinct, 10) << "the picture has gone flat; the checksum would prove little";
  return Checksum(*d);
}

}  // namespace

TEST(DrawRandom, FixedSequenceGivesTheStoredChecksums) {
  struct Case {
    bool is32;
    uint32_t seed;
    uint32_t crc;
  } cases[] = {
      {true, 1, 0xb5e45413u},
      {true, 2024, 0x5501a8d5u},
      {false, 1, 0x9f8f1811u},
      {false, 2024, 0x03ca1a49u},
  };
  // Both copies of the loops, the wide one (where the processor has it) and
  // the baseline, must give the same pictures.
  for (const bool baseline : {false, true}) {
    DrawLoopsBaselineOnly() = baseline;
    for (const auto& c : cases) {
      std::string results;
      const uint32_t crc = c.is32 ? RunSequence<MemDrawSurface32>(c.seed, 1500, &results)
                                  : RunSequence<MemDrawSurface16>(c.seed, 1500, &results);
      EXPECT_EQ(crc, c.crc) << (c.is32 ? "32-bit" : "16-bit") << " seed " << c.seed << " baseline " << baseline
                            << std::hex << " crc 0x" << crc;
    }
  }
  DrawLoopsBaselineOnly() = false;
}
