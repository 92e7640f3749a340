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

// Supplies every random choice of the sequence. The standard library's distributions may differ
// between implementations, while this arithmetic gives the same values everywhere. The stored
// checksums depend on the exact order and number of draws, so one draw added, dropped or moved
// changes everything after it.
struct Rng {
  uint32_t state;
  // The state wraps modulo 2^32. The low bits of such a generator have short periods, so the low
  // eight are dropped and 24 bits remain.
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
  // Both ends are included: In(0, 15) takes a remainder by 16. hi must not be below lo, since hi =
  // lo - 1 would divide by zero.
  int32_t In(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
  }
  uint32_t Colour() { return Next() & 0xFFFFFFu; }
  // Corners may lie outside the surfaces, and the size may be zero or negative: x0 = 10 with a
  // drawn -4 gives a right edge of 6. Clipping and empty rectangles are thus part of the sequence.
  SurfaceRect Rect() {
    const int32_t x0 = In(-20, 90), y0 = In(-20, 70);
    return {x0, y0, x0 + In(-4, 60), y0 + In(-4, 50)};
  }
  // Values drawn in braces come in order; a function's arguments would come
  // in an order each compiler chooses, and so would the checksums.
  struct Point {
    int32_t x, y;
  };
  Point At() { return {In(-30, 90), In(-30, 70)}; }      // a destination point
  Point MaskAt() { return {In(-20, 60), In(-20, 40)}; }  // a mask point
  struct Blit {
    SurfaceRect r;
    Point p;
  };
  Blit RectAt() { return {Rect(), At()}; }  // a source rectangle, then its destination
};

using Op = std::function<int(DrawSurface&, Surface*, Surface*, Rng&)>;

// The position in this list is what RunSequence draws, so inserting, removing or reordering
// entries changes the checksums even if no operation changes.
const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        // The rectangle is drawn in its own statement, so it comes before the colour; the call
        // also needs its address.
        auto r = g.Rect();
        return d.Fill(g.Colour(), &r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.FrameRect(g.Colour(), &r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.AddColor(g.Colour(), &r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.SubColor(g.Colour(), &r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.ScreenColor(g.Colour(), &r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.MulColor(g.Colour(), &r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.GreyAverage(&r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.GreyWeighted(&r);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        // Variables in one declaration are initialised left to right, which fixes the order of
        // these draws.
        const int32_t n = g.In(1, 40), s = g.In(1, 5);
        const int32_t ox = g.In(-50, 50), oy = g.In(-50, 50);
        return d.Mosaic(n, &r, s, ox, oy);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto r = g.Rect();
        const int32_t radius = g.In(1, 6), step = g.In(1, 3);
        // One random bit chooses between blurring from the source surface and blurring the
        // destination from itself.
        return d.Blur(radius, (g.Next() & 1) ? s : &d, &r, step);
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto r = g.Rect();
        return d.Sepia(&r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        // Hundredths from -7.00 to 7.00: a draw of -130 gives -1.3.
        const float angle = static_cast<float>(g.In(-700, 700)) / 100.0f;
        // Rotate is called on the source and takes the destination as an argument, the reverse of
        // the other operations. The cast holds because RunSequence passes a drawable surface as s.
        return static_cast<DrawSurface*>(s)->Rotate(&d, angle, 0);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.Blt(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltKey(p.x, p.y, s, &r, g.Colour());
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltKeyCheck(p.x, p.y, s, &r, g.Colour());
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        // Two draws written as call arguments would have no fixed order, so key and alpha are
        // named first.
        const uint32_t key = g.Colour(), alpha = g.Colour();
        return d.BltKeyAlpha(p.x, p.y, s, &r, key, alpha);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltCheck(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        const int32_t a = g.In(0, 16);
        // The second bound is drawn from a upwards, so the range is never inverted; a = 16 leaves
        // only 16, yet still uses up one draw.
        return d.BltDissolveRange(p.x, p.y, s, &r, a, g.In(a, 16));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltDissolve(p.x, p.y, s, &r, g.In(0, 15));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltAdd(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltSub(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltMul(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        // Levels go up to 300, past what eight bits hold.
        return d.BltAlphaLevel(p.x, p.y, s, &r, g.In(0, 300));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltAlpha(p.x, p.y, s, &r, g.Colour());
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltHalf(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        // The mask point is drawn after the rectangle and destination, and kept in a variable
        // because its two halves are passed separately.
        const Rng::Point mp = g.MaskAt();
        return d.BltMasked(p.x, p.y, s, &r, m, mp.x, mp.y);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        const Rng::Point mp = g.MaskAt();
        // The factor runs from -0.20 to 3.00, so negative values and values above one both occur.
        const float f = static_cast<float>(g.In(-20, 300)) / 100.0f;
        return d.BltMaskedScaled(p.x, p.y, s, &r, m, mp.x, mp.y, f);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        const Rng::Point mp = g.MaskAt();
        return d.BltMaskedMul(p.x, p.y, s, &r, m, mp.x, mp.y);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        const Rng::Point mp = g.MaskAt();
        return d.BltMaskedMulBlend(p.x, p.y, s, &r, m, mp.x, mp.y);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        const Rng::Point mp = g.MaskAt();
        return d.BltMaskValue(p.x, p.y, s, &r, m, mp.x, mp.y, g.In(0, 31));
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltDodge(p.x, p.y, s, &r);
      },
      [](DrawSurface& d, Surface* s, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.BltDodgeKey(p.x, p.y, s, &r, g.Colour());
      },
      [](DrawSurface& d, Surface*, Surface*, Rng& g) {
        auto [r, p] = g.RectAt();
        return d.DodgeColor(p.x, p.y, g.Colour(), &r);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        const Rng::Point mp = g.MaskAt();
        return d.BltMaskedMulDodge(p.x, p.y, s, &r, m, mp.x, mp.y);
      },
      [](DrawSurface& d, Surface* s, Surface* m, Rng& g) {
        auto [r, p] = g.RectAt();
        const Rng::Point mp = g.MaskAt();
        return d.BltMaskedOverlay(p.x, p.y, s, &r, m, mp.x, mp.y);
      },
  };
  return ops;
}

// Runs count operations from the seed and returns the checksum of the destination only; the source
// counts through the operations that read it. results must not be null and is appended to.
template <class Surf>
uint32_t RunSequence(uint32_t seed, int count, std::string* results) {
  // The three sizes differ, so a rectangle that fits one surface can overrun another, and each
  // limit has to be clipped separately.
  auto d = MakeSurface<Surf>(83, 61);
  auto s = MakeSurface<Surf>(70, 50);
  auto m = MakeSurface<Surf>(64, 45);
  // Separate seeds keep the three pictures different; equal ones could hide an operation that
  // reads the wrong surface.
  FillRandom(*d, seed + 1);
  FillRandom(*s, seed + 2);
  FillRandom(*m, seed + 3);
  // Some zero mask pixels, as glyph masks have.
  for (int32_t y = 0; y < m->Height(); ++y)
    for (int32_t x = (y % 3); x < m->Width(); x += 3) Px(*m, x, y) = 0;
  Rng g{seed};
  const auto& ops = Ops();
  for (int i = 0; i < count; ++i) {
    // The operation is drawn first and then draws its own arguments from the same generator, so
    // each step depends on how many values the earlier ones took.
    const size_t which = g.Next() % ops.size();
    const int r = ops[which](*d, s.get(), m.get(), g);
    *results += static_cast<char>('a' + which % 26);
    *results += static_cast<char>('0' + r % 40);
    // Feed the picture back so later operations read earlier results.
    if (i % 7 == 6) s->Blt(0, 0, d.get(), nullptr);
  }
  // Counts colour changes between neighbours along row 30, near the middle of the 61 rows. A row
  // of one colour gives 0 and fails, as more than 10 of the 82 pairs must differ.
  int distinct = 0;
  for (int32_t x = 1; x < d->Width(); ++x) distinct += Px(*d, x, 30) != Px(*d, x - 1, 30);
  EXPECT_GT(distinct, 10) << "the picture has gone flat; the checksum would prove little";
  return Checksum(*d);
}

}  // namespace

// Each run builds fresh surfaces from its seed, so the cases do not affect one another. A
// deliberate change to the operation list, the draws, the surface sizes or the count of 1500 needs
// new stored values.
TEST(DrawRandom, FixedSequenceGivesTheStoredChecksums) {
  struct Case {
    bool is32;
    uint32_t seed;
    uint32_t crc;
  } cases[] = {
      {true, 1, 0x9e9fb3abu},
      {true, 2024, 0x53c233fcu},
      {false, 1, 0xef6fdaa9u},
      {false, 2024, 0x61fcc661u},
  };
  // Both copies of the loops, the wide one (where the processor has it) and
  // the baseline, must give the same pictures.
  for (const bool baseline : {false, true}) {
    // The switch is shared state outside the surfaces, so it is set before any operation of the
    // pass runs.
    DrawLoopsBaselineOnly() = baseline;
    for (const auto& c : cases) {
      std::string results;
      const uint32_t crc = c.is32 ? RunSequence<MemDrawSurface32>(c.seed, 1500, &results)
                                  : RunSequence<MemDrawSurface16>(c.seed, 1500, &results);
      // EXPECT lets the remaining cases run after a mismatch, and the message prints the checksum
      // obtained in hexadecimal, the form used in the table.
      EXPECT_EQ(crc, c.crc) << (c.is32 ? "32-bit" : "16-bit") << " seed " << c.seed << " baseline "
                            << baseline << std::hex << " crc 0x" << crc;
    }
  }
  // The setting outlives this test; left at true, it would keep later tests in the same process on
  // the baseline loops.
  DrawLoopsBaselineOnly() = false;
}
