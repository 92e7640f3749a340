// draw_ops_blit.cpp: plain, keyed, checkerboard and dissolve copies and the
// constant blends, for both pixel formats.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"
#include "graphics/draw_ops_lanes.h"

namespace {

// An alpha of 0 keeps the destination channel as it is; the 32-bit formula
// alone would take one off it.
template <class T>
inline typename T::Lane ConstAlpha(typename T::Lane c, typename T::Lane s, typename T::Lane l) {
  return l == 0 ? c : T::Alpha(c, s, l);
}

template <class T>
ChannelLevels LevelsOf(uint32_t alpha) {
  // Must split alpha exactly as AlphaBlend does, since ForEachAlpha receives the levels and the
  // blend function side by side. The lowest byte belongs to red.
  return {T::Channel(alpha), T::Channel(alpha >> 8), T::Channel(alpha >> 16)};
}

template <class T>
auto AlphaBlend(uint32_t alpha) {
  // Each channel has its own level, taken from the lowest byte upwards as red, green, blue. The
  // levels are worked out once here and captured by value, so the returned function does not
  // depend on this call's locals.
  const typename T::Lane lr = T::Channel(alpha), lg = T::Channel(alpha >> 8),
                         lb = T::Channel(alpha >> 16);
  return [=](typename T::Pixel d, typename T::Pixel s) {
    return T::Make(ConstAlpha<T>(T::R(d), T::R(s), lr), ConstAlpha<T>(T::G(d), T::G(s), lg),
                   ConstAlpha<T>(T::B(d), T::B(s), lb));
  };
}

// Copies every pixel of area rows row0, row0 + 4, ... from column col0 on in
// steps of col_step where keep(source pixel) holds.
template <class P, class Keep>
void SparseCopy(const BlitArea<P>& a, int32_t row0, int32_t row_step, Keep keep) {
  // Only the rows are stepped here. The callback receives both row pointers and the area row, and
  // does its own column stepping and copying. A row0 at or beyond the area's height copies
  // nothing.
  for (int32_t j = row0; j < a.h; j += row_step) {
    P* d = a.DstRow(j);
    const P* s = a.SrcRow(j);
    keep(d, s, j);
  }
}

// The checkerboard copies one pixel of every horizontal pair: done on pairs
// as one wider word with a mask, which vectorises where a stride-2 loop does
// not. keyed also leaves source pixels equal to key.
template <class P, bool keyed>
QUILVE_INLINE void CheckRowsLoop(const BlitArea<P>& a, P key) {
  // The pixel at the lower address must land in the low half of the pair, or the masks below would
  // pick the wrong one.
  static_assert(std::endian::native == std::endian::little);
  using Pair = std::conditional_t<sizeof(P) == 2, uint32_t, uint64_t>;
  constexpr int kBits = 8 * sizeof(P);
  constexpr Pair kLow = (Pair{1} << kBits) - 1;
  const int32_t w = a.w, pairs = a.w / 2;
  for (int32_t j = 0; j < a.h; ++j) {
    P* d = a.DstRow(j);
    const P* s = a.SrcRow(j);
    // Adding the destination x keeps the pattern in place when the left side is clipped. With x =
    // 5 in row 0 the phase is 1, so odd area columns are copied, which are destination columns 6,
    // 8 and so on. Rows count from the top of the clipped area.
    const int32_t phase = (j + a.x) & 1;  // 0: even area columns are copied
    const Pair take = phase == 0 ? kLow : kLow << kBits;
    for (int32_t k = 0; k < pairs; ++k) {
      Pair dv, sv;
      // A row may start at an address that is not aligned for the wider word, and the pixels are
      // not objects of that type, so the pairs are moved with memcpy instead of through a cast
      // pointer.
      std::memcpy(&dv, d + 2 * k, sizeof dv);
      std::memcpy(&sv, s + 2 * k, sizeof sv);
      Pair mask = take;
      if constexpr (keyed) {
        // Each half is compared with the key separately, so one transparent pixel does not hold
        // back its neighbour.
        const Pair lo_key = static_cast<P>(sv) == key ? kLow : 0;
        const Pair hi_key = static_cast<P>(sv >> kBits) == key ? kLow << kBits : 0;
        mask &= ~(lo_key | hi_key);
      }
      // Halves outside the mask are written back with the destination's own value, which keeps the
      // loop free of branches.
      dv = (dv & ~mask) | (sv & mask);
      std::memcpy(d + 2 * k, &dv, sizeof dv);
    }
    // An odd width leaves one column after the pairs. Its index is even, so it is copied only in
    // rows of phase 0: with w = 5 the pairs cover columns 0 to 3 and column 4 is handled here.
    const int32_t i = w - 1;
    if ((w & 1) && ((i + phase) & 1) == 0 && (!keyed || s[i] != key)) d[i] = s[i];
  }
}

template <class P, bool keyed>
QUILVE_AVX2 void CheckRowsAvx2(const BlitArea<P>& a, P key) {
  CheckRowsLoop<P, keyed>(a, key);
}
template <class P, bool keyed>
QUILVE_FLAT void CheckRowsBase(const BlitArea<P>& a, P key) {
  CheckRowsLoop<P, keyed>(a, key);
}

template <class P, bool keyed>
void CheckRows(const BlitArea<P>& a, P key) {
  // The target attribute applies to whole functions, so the loop is inlined into two wrappers and
  // the choice between them is made once per blit, outside the pixel loops.
  if (QUILVE_HAS_AVX2_COPY && CpuHasAvx2())
    CheckRowsAvx2<P, keyed>(a, key);
  else
    CheckRowsBase<P, keyed>(a, key);
}

}  // namespace

template <class T>
int BlitOps<T>::Blt(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  using P = typename T::Pixel;
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [](const BlitArea<P>& a) {
    // The source may be this same surface, so a row's source and destination can overlap, which
    // memcpy does not allow.
    for (int32_t j = 0; j < a.h; ++j) std::memmove(a.DstRow(j), a.SrcRow(j), a.w * sizeof(P));
  });
}

template <class T>
int BlitOps<T>::BltKey(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                       uint32_t key) {
  using P = typename T::Pixel;
  // The key is converted once, so the comparison is made between pixels of the surface's format.
  // With 16-bit pixels, different key colours can therefore become the same key.
  const P k = T::FromColorref(key);
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [=](const BlitArea<P>& a) {
    ForEachKeyed(a, k, [=](P d, P s) { return s != k ? s : d; });
  });
}

template <class T>
int BlitOps<T>::BltCheck(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  using P = typename T::Pixel;
  // The key argument is a filler, since the unkeyed loop never reads it.
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0,
                     [](const BlitArea<P>& a) { CheckRows<P, false>(a, P{0}); });
}

template <class T>
int BlitOps<T>::BltKeyCheck(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                            uint32_t key) {
  using P = typename T::Pixel;
  const P k = T::FromColorref(key);
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0,
                     [=](const BlitArea<P>& a) { CheckRows<P, true>(a, k); });
}

template <class T>
int BlitOps<T>::BltDissolve(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                            int32_t level) {
  using P = typename T::Pixel;
  // Checked before anything is locked, and it also guards the two table lookups below.
  if (level < 0 || level >= kDissolveLevels) return kStreamOutOfRange;
  const int32_t row0 = kDissolveRow[level], col0 = kDissolveCol[level];
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [=](const BlitArea<P>& a) {
    SparseCopy(a, row0, 4, [&](P* d, const P* s, int32_t) {
      // One level copies one pixel of each 4 by 4 cell, counted from the corner of the clipped
      // area. Level 5 has row 2 and column 2, so it copies columns 2, 6, 10 of rows 2, 6, 10 and
      // so on.
      for (int32_t i = col0; i < a.w; i += 4) d[i] = s[i];
    });
  });
}

template <class T>
int BlitOps<T>::BltDissolveRange(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                                 int32_t first_level, int32_t end_level) {
  using P = typename T::Pixel;
  // The end level is exclusive. Equal levels are accepted and draw nothing.
  if (end_level < first_level) return kStreamOutOfRange;
  // Levels outside the table draw nothing, so the range is cut to it (a
  // script can ask for billions of levels).
  const int32_t first = std::max(first_level, 0), end = std::min(end_level, kDissolveLevels);
  if (source == &self) {
    // A later level may read what an earlier one wrote: one level at a time.
    for (int32_t level = first; level < end; ++level) BltDissolve(self, x, y, source, rect, level);
    return 0;
  }
  // The levels copy disjoint pixel classes from one source, so one pass over
  // their union gives the same picture as the levels one after another.
  P take[4][4] = {};  // [row class][column class]: all ones where copied
  // Levels 0 to 3 mark columns 1 and 3 of rows 1 and 3, leaving the even rows empty. The sixteen
  // table entries name sixteen different cells, so the full range copies every pixel.
  for (int32_t level = first; level < end; ++level)
    take[kDissolveRow[level]][kDissolveCol[level]] = static_cast<P>(~P{0});
  WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [&](const BlitArea<P>& a) {
    const int32_t w = a.w, quads = a.w / 4;
    for (int32_t j = 0; j < a.h; ++j) {
      const P* m = take[j & 3];
      // No level in the range touches this row class, so the row is skipped.
      if ((m[0] | m[1] | m[2] | m[3]) == 0) continue;
      P* d = a.DstRow(j);
      const P* s = a.SrcRow(j);
      // Held in locals because the stores through dq have the same type as the table, and the
      // compiler would otherwise have to reload the masks after each one.
      const P m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
      for (int32_t q = 0; q < quads; ++q) {
        P* dq = d + 4 * q;
        const P* sq = s + 4 * q;
        dq[0] = static_cast<P>((sq[0] & m0) | (dq[0] & ~m0));
        dq[1] = static_cast<P>((sq[1] & m1) | (dq[1] & ~m1));
        dq[2] = static_cast<P>((sq[2] & m2) | (dq[2] & ~m2));
        dq[3] = static_cast<P>((sq[3] & m3) | (dq[3] & ~m3));
      }
      // The leftover columns start at a multiple of 4, so i & 3 is still the column class. With w
      // = 10, columns 8 and 9 use m[0] and m[1].
      for (int32_t i = 4 * quads; i < w; ++i)
        if (m[i & 3]) d[i] = s[i];
    }
  });
  // Once the range is accepted the result is 0, as in the branch above; the blit's own result is
  // not passed on.
  return 0;
}

template <class T>
int BlitOps<T>::BltAdd(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  using P = typename T::Pixel;
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [](const BlitArea<P>& a) {
    ForEachPair(
        a, [](P d, P s) { return Channels<T>(d, s, [](auto c, auto v) { return T::Add(c, v); }); });
  });
}

template <class T>
int BlitOps<T>::BltSub(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  using P = typename T::Pixel;
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [](const BlitArea<P>& a) {
    // The destination channel goes first and the source second, an order that matters for
    // subtraction.
    ForEachPair(
        a, [](P d, P s) { return Channels<T>(d, s, [](auto c, auto v) { return T::Sub(c, v); }); });
  });
}

template <class T>
int BlitOps<T>::BltMul(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  using P = typename T::Pixel;
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [](const BlitArea<P>& a) {
    ForEachPair(
        a, [](P d, P s) { return Channels<T>(d, s, [](auto c, auto v) { return T::Mul(c, v); }); });
  });
}

template <class T>
int BlitOps<T>::BltAlpha(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                         uint32_t alpha) {
  using P = typename T::Pixel;
  const auto blend = AlphaBlend<T>(alpha);
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [&](const BlitArea<P>& a) {
    // The levels and the blend function must come from the same alpha.
    ForEachAlpha<false>(a, LevelsOf<T>(alpha), P{0}, blend);
  });
}

template <class T>
int BlitOps<T>::BltAlphaLevel(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                              int32_t level) {
  // Only the low byte counts, so 256 acts as 0 and -1 as 255. The multiplication repeats it in all
  // three channels: 0x80 becomes 0x808080.
  const uint32_t n = static_cast<uint32_t>(level) & 0xFFu;
  return BltAlpha(self, x, y, source, rect, n * 0x010101u);
}

template <class T>
int BlitOps<T>::BltHalf(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  // 0x7F is 127 of 255, the level just under one half.
  return BltAlpha(self, x, y, source, rect, 0x7F7F7Fu);
}

template <class T>
int BlitOps<T>::BltKeyAlpha(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                            uint32_t key, uint32_t alpha) {
  using P = typename T::Pixel;
  const P k = T::FromColorref(key);
  const auto blend = AlphaBlend<T>(alpha);
  return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [&](const BlitArea<P>& a) {
    // Key pixels return the destination unchanged, whatever the alpha.
    ForEachAlpha<true>(a, LevelsOf<T>(alpha), k,
                       [=](P d, P s) { return s != k ? blend(d, s) : d; });
  });
}

template <class T>
int BlitOps<T>::BltDodge(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect) {
  using P = typename T::Pixel;
  // A format without the extended operations reports success and draws nothing, without even
  // looking at the source, so a null source is no error there.
  if constexpr (!T::kHasExtendedOps) {
    return 0;
  } else {
    return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [](const BlitArea<P>& a) {
      ForEachPair(a, [](P d, P s) {
        // The source brightens the destination. A source channel of 0 leaves it as it is, 128
        // turns 100 into 201, and 255 gives 255 even over 0.
        return Channels<T>(d, s, [](auto c, auto v) { return Dodge(c, v); });
      });
    });
  }
}

template <class T>
int BlitOps<T>::BltDodgeKey(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                            uint32_t key) {
  using P = typename T::Pixel;
  if constexpr (!T::kHasExtendedOps) {
    return 0;
  } else {
    const P k = T::FromColorref(key);
    return WithBlit<T>(self, x, y, source, rect, nullptr, 0, 0, [=](const BlitArea<P>& a) {
      // Computed for every pixel and then chosen, so that the loop vectorises.
      ForEachPair(a, [=](P d, P s) {
        const P dodged = Channels<T>(d, s, [](auto c, auto v) { return Dodge(c, v); });
        // The comparison uses the whole source pixel, so a match keeps all three destination
        // channels together.
        return SelectByMask(s == k, d, dodged);
      });
    });
  }
}

template <class T>
int BlitOps<T>::DodgeColor(DrawSurface& self, int32_t x, int32_t y, uint32_t colour,
                           const R* rect) {
  using P = typename T::Pixel;
  if constexpr (!T::kHasExtendedOps) {
    return 0;
  } else {
    // The rectangle supplies only a size here; its position is ignored and x and y place the area.
    // Without it there is no size to use.
    if (!rect) return kStreamNullArgument;
    // Computed in 64 bits because the difference of two 32-bit coordinates can overflow. Only a
    // size negative in both directions is an error; if just one is zero or negative, the loops
    // below find nothing to do.
    const int64_t w = static_cast<int64_t>(rect->x1) - rect->x0;
    const int64_t h = static_cast<int64_t>(rect->y1) - rect->y0;
    if (w < 0 && h < 0) return kStreamEmptyBlit;
    const uint32_t kr = T::Channel(colour), kg = T::Channel(colour >> 8),
                   kb = T::Channel(colour >> 16);
    // Passing no rectangle leaves the clipping to the lines below, which take only the right and
    // bottom limits from the area they receive.
    return WithRect<T>(self, nullptr, [&](const RectArea<P>& a) {
      RectArea<P> area = a;
      // Cutting the left edge must not move the right one, which is why x1 is derived from the
      // original x. With x = -3 and w = 10 the area runs from 0 to 7. An x beyond the right limit
      // gives x1 below x0, and nothing is drawn.
      area.r.x0 = static_cast<int32_t>(std::max<int64_t>(x, 0));
      area.r.y0 = static_cast<int32_t>(std::max<int64_t>(y, 0));
      area.r.x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, a.r.x1));
      area.r.y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, a.r.y1));
      ForEachInRect(area, [=](uint32_t p) {
        return T::Make(Dodge(T::R(p), kr), Dodge(T::G(p), kg), Dodge(T::B(p), kb));
      });
      return 0;
    });
  }
}

// The member definitions live in this source file, so other files can link only to the formats
// instantiated here. A new format needs its own line.
template struct BlitOps<Rgb555Traits>;
template struct BlitOps<Xrgb32Traits>;
