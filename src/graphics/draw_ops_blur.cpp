// draw_ops_blur.cpp: box blur, for both pixel formats.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"
#include "graphics/filter_sums.h"

#if QUILVE_HAS_AVX2_COPY
#include <immintrin.h>
#endif

namespace {

// First lattice position of a window that starts at centre - r, moved into
// [lo, ...) keeping its residue modulo s.
int64_t WindowStart(int64_t centre, int64_t r, int64_t s, int64_t lo) {
  const int64_t start = centre - r;
  return start >= lo ? start : lo + (centre - lo) % s;
}

// The blur of one pixel read straight from the source: needed when the source
// is the destination, where pixels already blurred feed later windows.
template <class T>
typename T::Pixel BlurPixel(const typename T::Pixel* src, ptrdiff_t pitch, const SurfaceRect& area,
                            int64_t x, int64_t y, int64_t r, int64_t s) {
  const int64_t ys = WindowStart(y, r, s, area.y0), ye = std::min<int64_t>(y + r + 1, area.y1);
  const int64_t xs = WindowStart(x, r, s, area.x0), xe = std::min<int64_t>(x + r + 1, area.x1);
  ChannelSums sum;
  for (int64_t sy = ys; sy < ye; sy += s) {
    for (int64_t sx = xs; sx < xe; sx += s) {
      const uint32_t p = src[sy * pitch + sx];
      sum.r += T::R(p);
      sum.g += T::G(p);
      sum.b += T::B(p);
    }
  }
  const uint64_t count = static_cast<uint64_t>(CeilDiv(ye - ys, s) * CeilDiv(xe - xs, s));
  return T::Make(static_cast<uint32_t>(sum.r / count), static_cast<uint32_t>(sum.g / count),
                 static_cast<uint32_t>(sum.b / count));
}

// Separable blur into a different surface: per row, the column sums over the
// row window, then prefix sums along each residue class of the columns. The
// column windows do not depend on the row, so they are worked out once; in
// the interior they are all alike and the loop over them vectorises.
struct ColumnWindow {
  int32_t last;    // the window's last sample column
  int32_t before;  // the sample column before its first, -1 for none
  double count;    // its number of columns
  int32_t first;   // its first sample column
};

// Prefix sums of the three column-sum rows along each residue class modulo s.
template <class Sum>
void PrefixSums(const uint32_t* cr, const uint32_t* cg, const uint32_t* cb, Sum* pr, Sum* pg,
                Sum* pb, int64_t w, int64_t s) {
  if (s == 1) {
    // Running sums in registers: a chain through memory costs a
    // store-to-load round trip per column.
    Sum ar = 0, ag = 0, ab = 0;
    for (int64_t i = 0; i < w; ++i) {
      pr[i] = ar += cr[i];
      pg[i] = ag += cg[i];
      pb[i] = ab += cb[i];
    }
    return;
  }
  for (int64_t i = 0; i < w; ++i) {
    const bool first = i < s;
    pr[i] = cr[i] + (first ? Sum{0} : pr[i - s]);
    pg[i] = cg[i] + (first ? Sum{0} : pg[i - s]);
    pb[i] = cb[i] + (first ? Sum{0} : pb[i - s]);
  }
}

// x / d for every x <= most as (x * mul) >> shift in 32 bits: with
// mul = ceil(2^shift / d) = (2^shift + e) / d the error x * e / (d * 2^shift)
// stays below 1 / d while x * e < 2^shift. False when no shift fits.
struct Reciprocal {
  uint32_t mul;
  uint32_t shift;
};
bool FindReciprocal(uint64_t d, uint64_t most, Reciprocal* out) {
  for (uint32_t k = 31; k > 0; --k) {
    const uint64_t one = uint64_t{1} << k;
    const uint64_t m = (one + d - 1) / d;
    if (most * m > 0xFFFFFFFFu) continue;
    if (most * (m * d - one) >= one) return false;
    *out = {static_cast<uint32_t>(m), k};
    return true;
  }
  return false;
}

// Windows of few columns: each interior window sum is its few column sums
// added as whole rows (vector adds with no chain between columns), and the
// edge windows are summed one by one.
constexpr int64_t kDirectTaps = 17;

// The interior windows of a row: Taps > 1 sums a window of that many columns
// in registers; Taps 1 adds the taps as whole rows into h; Taps 0 divides
// without a reciprocal.
template <class T, int Taps>
QUILVE_INLINE void BlurInterior(typename T::Pixel* __restrict dst, const uint32_t* __restrict ar,
                                const uint32_t* __restrict ag, const uint32_t* __restrict ab,
                                uint32_t* __restrict xr, uint32_t* __restrict xg,
                                uint32_t* __restrict xb, int64_t n, int64_t taps, int64_t s,
                                uint64_t count, uint32_t mul, uint32_t shift) {
  if constexpr (Taps > 1) {
    for (int64_t i = 0; i < n; ++i) {
      uint32_t sr = 0, sg = 0, sb = 0;
      for (int t = 0; t < Taps; ++t) {
        sr += ar[i + t * s];
        sg += ag[i + t * s];
        sb += ab[i + t * s];
      }
      dst[i] = T::Make(static_cast<uint16_t>((sr * mul) >> shift),
                       static_cast<uint16_t>((sg * mul) >> shift),
                       static_cast<uint16_t>((sb * mul) >> shift));
    }
    return;
  }
  for (int64_t i = 0; i < n; ++i) {
    xr[i] = ar[i];
    xg[i] = ag[i];
    xb[i] = ab[i];
  }
  for (int64_t t = 1; t < taps; ++t) {
    const int64_t o = t * s;
    for (int64_t i = 0; i < n; ++i) {
      xr[i] += ar[i + o];
      xg[i] += ag[i + o];
      xb[i] += ab[i + o];
    }
  }
  if constexpr (Taps == 1) {
    for (int64_t i = 0; i < n; ++i)
      dst[i] = T::Make(static_cast<uint16_t>((xr[i] * mul) >> shift),
                       static_cast<uint16_t>((xg[i] * mul) >> shift),
                       static_cast<uint16_t>((xb[i] * mul) >> shift));
  } else {
    for (int64_t i = 0; i < n; ++i)
      dst[i] = T::Make(static_cast<uint16_t>(xr[i] / count), static_cast<uint16_t>(xg[i] / count),
                       static_cast<uint16_t>(xb[i] / count));
  }
}

template <class T>
QUILVE_INLINE void BlurRowDirect(typename T::Pixel* out, const uint32_t* cr, const uint32_t* cg,
                                 const uint32_t* cb, uint32_t* hr, uint32_t* hg, uint32_t* hb,
                                 const ColumnWindow* windows, int64_t w, int64_t inner0,
                                 int64_t inner1, int64_t r, int64_t s, int64_t rows) {
  for (int64_t i = 0; i < w; ++i) {
    if (i == inner0) i = inner1;
    if (i >= w) break;
    const ColumnWindow& win = windows[i];
    uint32_t sr = 0, sg = 0, sb = 0;
    for (int64_t k = win.first; k <= win.last; k += s) {
      sr += cr[k];
      sg += cg[k];
      sb += cb[k];
    }
    const double count = static_cast<double>(rows) * win.count;
    out[i] = T::Make(Quotient(sr, count), Quotient(sg, count), Quotient(sb, count));
  }
  if (inner1 <= inner0) return;
  const int64_t n = inner1 - inner0, taps = 2 * (r / s) + 1;
  const uint32_t* ar = cr + inner0 - r;
  const uint32_t* ag = cg + inner0 - r;
  const uint32_t* ab = cb + inner0 - r;
  typename T::Pixel* dst = out + inner0;
  const uint64_t count = static_cast<uint64_t>(rows * taps);
  Reciprocal q;
  if (!FindReciprocal(count, count * T::kMax, &q)) {
    BlurInterior<T, 0>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, 0, 0);
    return;
  }
  // The usual radii with their window unrolled, its sums held in registers.
  switch (taps) {
    case 3:
      BlurInterior<T, 3>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift);
      break;
    case 5:
      BlurInterior<T, 5>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift);
      break;
    case 7:
      BlurInterior<T, 7>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift);
      break;
    default:
      BlurInterior<T, 1>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift);
      break;
  }
}

// Sum is int32_t when every prefix sum of a row fits it (additions then take
// one cycle, and vector instructions convert it to double), else double,
// which holds every such whole number exactly.
template <class T, class Sum>
QUILVE_INLINE int BlurSeparable(typename T::Pixel* dst, ptrdiff_t dst_pitch,
                                const typename T::Pixel* src, ptrdiff_t src_pitch,
                                const SurfaceRect& area, int64_t r, int64_t s) {
  const int64_t w = area.x1 - area.x0;
  // The channel rows are set apart by a little more than the width: at
  // 1024 columns they would lie exactly 4 KB apart, and a load 4 KB from a
  // store just made waits for that store.
  const int64_t stride = w + 16;
  std::unique_ptr<uint32_t[]> column(new (std::nothrow) uint32_t[3 * stride]);
  // Prefix sums are whole numbers far below 2^53, so doubles hold them exactly.
  std::unique_ptr<Sum[]> prefix(new (std::nothrow) Sum[3 * stride + 16]);
  std::unique_ptr<ColumnWindow[]> windows(new (std::nothrow) ColumnWindow[w]);
  const bool direct = 2 * (r / s) + 1 <= kDirectTaps;
  std::unique_ptr<uint32_t[]> window_sums(direct ? new (std::nothrow) uint32_t[3 * stride]
                                                 : nullptr);
  if (!column || !prefix || !windows || (direct && !window_sums)) return kStreamOutOfMemory;
  uint32_t* cr = column.get();
  uint32_t* cg = cr + stride;
  uint32_t* cb = cg + stride;
  // Offset from the column rows as well.
  Sum* pr = prefix.get() + 8;
  Sum* pg = pr + stride;
  Sum* pb = pg + stride;
  for (int64_t i = 0; i < w; ++i) {
    const int64_t xs = WindowStart(i, r, s, 0), xe = std::min<int64_t>(i + r + 1, w);
    const int64_t cols = CeilDiv(xe - xs, s);
    windows[i] = {static_cast<int32_t>(xs + s * (cols - 1)),
                  static_cast<int32_t>(std::max<int64_t>(xs - s, -1)), static_cast<double>(cols),
                  static_cast<int32_t>(xs)};
  }
  // Columns whose window lies whole inside the area, with one sample before it.
  const int64_t inner0 = std::min(w, r + s), inner1 = std::max(inner0, w - r);
  const double inner_cols = static_cast<double>(2 * (r / s) + 1);

  // Adds (sign 1) or takes away (sign -1, wrapping) one source row's channels.
  auto add_row = [&](int64_t sy, uint32_t sign) {
    const auto* row = src + sy * src_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) {
      const auto p = row[i];
      cr[i] += sign * T::R(p);
      cg[i] += sign * T::G(p);
      cb[i] += sign * T::B(p);
    }
  };
  int64_t held_start = area.y0, held_end = area.y0;  // rows in the column sums (step 1)
  std::fill(cr, cr + 3 * stride, 0u);
  for (int64_t y = area.y0; y < area.y1; ++y) {
    const int64_t ys = WindowStart(y, r, s, area.y0), ye = std::min<int64_t>(y + r + 1, area.y1);
    const double rows = static_cast<double>(CeilDiv(ye - ys, s));
    if (s == 1) {
      // The window slides down: only the rows entering and leaving change.
      for (; held_end < ye; ++held_end) add_row(held_end, 1u);
      for (; held_start < ys; ++held_start) add_row(held_start, ~0u);
    } else {
      std::fill(cr, cr + 3 * stride, 0u);
      for (int64_t sy = ys; sy < ye; sy += s) add_row(sy, 1u);
    }
    auto* out = dst + y * dst_pitch + area.x0;
    if (direct) {
      uint32_t* hr = window_sums.get();
      BlurRowDirect<T>(out, cr, cg, cb, hr, hr + stride, hr + 2 * stride, windows.get(), w, inner0,
                       inner1, r, s, CeilDiv(ye - ys, s));
      continue;
    }
    PrefixSums(cr, cg, cb, pr, pg, pb, w, s);
    auto edge = [&](int64_t i) {
      const ColumnWindow& win = windows[i];
      const double count = rows * win.count;
      const bool has_before = win.before >= 0;
      const Sum sr = pr[win.last] - (has_before ? pr[win.before] : Sum{0});
      const Sum sg = pg[win.last] - (has_before ? pg[win.before] : Sum{0});
      const Sum sb = pb[win.last] - (has_before ? pb[win.before] : Sum{0});
      out[i] = T::Make(Quotient(static_cast<double>(sr), count),
                       Quotient(static_cast<double>(sg), count),
                       Quotient(static_cast<double>(sb), count));
    };
    for (int64_t i = 0; i < inner0; ++i) edge(i);
    // An average is at most 255 and a fraction of it is a multiple of
    // 1 / count, so adding half of that step to the product with the rounded
    // reciprocal truncates to the exact quotient.
    const double count = rows * inner_cols;
    const double inv = 1.0 / count, half = 0.5 / count;
    const int64_t ahead = r, behind = r + s;
    auto average = [=](Sum sum) {
      return static_cast<uint16_t>(static_cast<int32_t>(static_cast<double>(sum) * inv + half));
    };
    for (int64_t i = inner0; i < inner1; ++i) {
      out[i] =
          T::Make(average(pr[i + ahead] - pr[i - behind]), average(pg[i + ahead] - pg[i - behind]),
                  average(pb[i + ahead] - pb[i - behind]));
    }
    for (int64_t i = inner1; i < w; ++i) edge(i);
  }
  return 0;
}

// Windows of at most kPackedTaps columns and rows take the packed blurs
// below: their sums of at most 25 samples fit 16 bits (25 * 255 < 2^16).
constexpr int64_t kPackedTaps = 5;

// RGB555 column sums in three 16-bit planes, one per channel, sixteen
// pixels a register: adding a row costs three masks and three additions for
// sixteen pixels.
struct Planes555 {
  uint16_t* r;
  uint16_t* g;
  uint16_t* b;
};

// Adds (or takes away) a row of n pixels to the planes.
template <bool add>
QUILVE_INLINE void AccumulateRow555(const uint16_t* __restrict row, const Planes555& c, int64_t n) {
  uint16_t* __restrict cr = c.r;
  uint16_t* __restrict cg = c.g;
  uint16_t* __restrict cb = c.b;
  for (int64_t i = 0; i < n; ++i) {
    const uint16_t p = row[i];
    const uint16_t pr = static_cast<uint16_t>((p >> 10) & 31u),
                   pg = static_cast<uint16_t>((p >> 5) & 31u), pb = static_cast<uint16_t>(p & 31u);
    cr[i] = static_cast<uint16_t>(add ? cr[i] + pr : cr[i] - pr);
    cg[i] = static_cast<uint16_t>(add ? cg[i] + pg : cg[i] - pg);
    cb[i] = static_cast<uint16_t>(add ? cb[i] + pb : cb[i] - pb);
  }
}

// Moves the window down a row: adds row `in` and takes away row `out`.
QUILVE_INLINE void SlideRow555(const uint16_t* __restrict in, const uint16_t* __restrict out,
                               const Planes555& c, int64_t n) {
  uint16_t* __restrict cr = c.r;
  uint16_t* __restrict cg = c.g;
  uint16_t* __restrict cb = c.b;
  for (int64_t i = 0; i < n; ++i) {
    const uint16_t p = in[i], q = out[i];
    cr[i] = static_cast<uint16_t>(cr[i] + ((p >> 10) & 31u) - ((q >> 10) & 31u));
    cg[i] = static_cast<uint16_t>(cg[i] + ((p >> 5) & 31u) - ((q >> 5) & 31u));
    cb[i] = static_cast<uint16_t>(cb[i] + (p & 31u) - (q & 31u));
  }
}

// The interior windows: each sums taps columns s apart, all alike. Taps 0:
// the window's length is taps; else Taps, unrolled.
template <int Taps>
QUILVE_INLINE void BlurPlanesInterior(uint16_t* __restrict dst, const Planes555& c, int64_t n,
                                      int64_t s, int64_t taps, uint32_t mul, uint32_t shift) {
  if constexpr (Taps > 0) taps = Taps;
  for (int64_t i = 0; i < n; ++i) {
    uint32_t vr = 0, vg = 0, vb = 0;
    for (int64_t t = 0; t < taps; ++t) {
      vr += c.r[i + t * s];
      vg += c.g[i + t * s];
      vb += c.b[i + t * s];
    }
    dst[i] = static_cast<uint16_t>((((vr * mul) >> shift) << 10) | (((vg * mul) >> shift) << 5) |
                                   ((vb * mul) >> shift));
  }
}

#if QUILVE_HAS_AVX2_COPY
// The interior in AVX2 by hand: the compiler does not find the 16-bit high
// multiplies. ceil(2^16 / count) errs by less than count <= 25 and a sum is
// at most 25 * 31, so with 775 * 25 < 2^16 the high halves are the exact
// quotients.
template <int Taps>
__attribute__((target("avx2"))) void BlurPlanesInteriorAvx2(uint16_t* dst, const Planes555& c,
                                                            int64_t n, int64_t s, int64_t taps,
                                                            uint64_t count) {
  if constexpr (Taps > 0) taps = Taps;
  const uint32_t m16 = static_cast<uint32_t>((65536 + count - 1) / count);
  const __m256i mul = _mm256_set1_epi16(static_cast<int16_t>(m16));
  auto window = [&](const uint16_t* plane, int64_t i) __attribute__((target("avx2"))) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plane + i));
    for (int64_t t = 1; t < taps; ++t)
      v = _mm256_add_epi16(v,
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plane + i + t * s)));
    return _mm256_mulhi_epu16(v, mul);
  };
  int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i r = window(c.r, i), g = window(c.g, i), b = window(c.b, i);
    const __m256i p =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 10), _mm256_slli_epi16(g, 5)), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), p);
  }
  BlurPlanesInterior<Taps>(dst + i, Planes555{c.r + i, c.g + i, c.b + i}, n - i, s, taps, m16, 16);
}
#endif

template <bool Avx2>
QUILVE_INLINE int BlurPacked555(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src,
                                ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r,
                                int64_t s) {
  const int64_t w = area.x1 - area.x0, taps = 2 * (r / s) + 1;
  const int64_t stride = w + 32;  // the planes not 4 KB apart
  std::unique_ptr<uint16_t[]> storage(new (std::nothrow) uint16_t[3 * stride]);
  std::unique_ptr<ColumnWindow[]> windows(new (std::nothrow) ColumnWindow[w]);
  if (!storage || !windows) return kStreamOutOfMemory;
  const Planes555 c{storage.get(), storage.get() + stride, storage.get() + 2 * stride};
  for (int64_t i = 0; i < w; ++i) {
    const int64_t xs = WindowStart(i, r, s, 0), xe = std::min<int64_t>(i + r + 1, w);
    const int64_t cols = CeilDiv(xe - xs, s);
    windows[i] = {static_cast<int32_t>(xs + s * (cols - 1)), 0, static_cast<double>(cols),
                  static_cast<int32_t>(xs)};
  }
  const int64_t inner0 = std::min(w, r + s), inner1 = std::max(inner0, w - r);
  auto row = [&](int64_t sy) { return src + sy * src_pitch + area.x0; };
  int64_t held_start = area.y0, held_end = area.y0;
  std::fill(storage.get(), storage.get() + 3 * stride, uint16_t{0});
  for (int64_t y = area.y0; y < area.y1; ++y) {
    const int64_t ys = WindowStart(y, r, s, area.y0), ye = std::min<int64_t>(y + r + 1, area.y1);
    const int64_t rows = CeilDiv(ye - ys, s);
    if (s == 1) {
      // The sums wrap in 16 bits on the way but end exact, in any order.
      for (; held_end < ye && held_start < ys; ++held_end, ++held_start)
        SlideRow555(row(held_end), row(held_start), c, w);
      for (; held_end < ye; ++held_end) AccumulateRow555<true>(row(held_end), c, w);
      for (; held_start < ys; ++held_start) AccumulateRow555<false>(row(held_start), c, w);
    } else {
      std::fill(storage.get(), storage.get() + 3 * stride, uint16_t{0});
      for (int64_t sy = ys; sy < ye; sy += s) AccumulateRow555<true>(row(sy), c, w);
    }
    uint16_t* out = dst + y * dst_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) {
      if (i == inner0) i = inner1;
      if (i >= w) break;
      const ColumnWindow& win = windows[i];
      uint32_t vr = 0, vg = 0, vb = 0;
      for (int64_t k = win.first; k <= win.last; k += s) {
        vr += c.r[k];
        vg += c.g[k];
        vb += c.b[k];
      }
      const double count = static_cast<double>(rows) * win.count;
      out[i] = Rgb555Traits::Make(Quotient(vr, count), Quotient(vg, count), Quotient(vb, count));
    }
    if (inner1 <= inner0) continue;
    const uint64_t count = static_cast<uint64_t>(rows * taps);
    Reciprocal q{1, 0};
    FindReciprocal(count, count * 31u, &q);  // always found for counts of at most 25
    const int64_t n = inner1 - inner0;
    const Planes555 first{c.r + inner0 - r, c.g + inner0 - r, c.b + inner0 - r};
#if QUILVE_HAS_AVX2_COPY
    if constexpr (Avx2) {
      if (taps > 1) {
        if (taps == 3)
          BlurPlanesInteriorAvx2<3>(out + inner0, first, n, s, taps, count);
        else if (taps == 5)
          BlurPlanesInteriorAvx2<5>(out + inner0, first, n, s, taps, count);
        else
          BlurPlanesInteriorAvx2<0>(out + inner0, first, n, s, taps, count);
        continue;
      }
    }
#endif
    switch (taps) {
      case 3: BlurPlanesInterior<3>(out + inner0, first, n, s, taps, q.mul, q.shift); break;
      case 5: BlurPlanesInterior<5>(out + inner0, first, n, s, taps, q.mul, q.shift); break;
      default: BlurPlanesInterior<0>(out + inner0, first, n, s, taps, q.mul, q.shift); break;
    }
  }
  return 0;
}

QUILVE_AVX2 int BlurPacked555Avx2(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src,
                                  ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r,
                                  int64_t s) {
  return BlurPacked555<true>(dst, dst_pitch, src, src_pitch, area, r, s);
}
QUILVE_FLAT int BlurPacked555Base(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src,
                                  ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r,
                                  int64_t s) {
  return BlurPacked555<false>(dst, dst_pitch, src, src_pitch, area, r, s);
}

// 0x00RRGGBB as red and blue in the 16-bit halves of one word and green in
// another: sums of up to 25 pixels stay inside their fields (25 * 255 <
// 2^16), so each pixel costs two masks and two additions per pass.
template <int Taps>
QUILVE_INLINE void BlurPacked32Interior(uint32_t* __restrict dst, const uint32_t* __restrict rb,
                                        const uint32_t* __restrict gg, int64_t n, int64_t s,
                                        int64_t taps, uint32_t mul, uint32_t shift) {
  if constexpr (Taps > 0) taps = Taps;
  for (int64_t i = 0; i < n; ++i) {
    uint32_t v = 0, g = 0;
    for (int64_t t = 0; t < taps; ++t) {
      v += rb[i + t * s];
      g += gg[i + t * s];
    }
    dst[i] = ((((v >> 16) * mul) >> shift) << 16) | ((((g >> 8) * mul) >> shift) << 8) |
             (((v & 0xFFFFu) * mul) >> shift);
  }
}

QUILVE_INLINE int BlurPacked32(uint32_t* dst, ptrdiff_t dst_pitch, const uint32_t* src,
                               ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r, int64_t s) {
  const int64_t w = area.x1 - area.x0, taps = 2 * (r / s) + 1;
  const int64_t stride = w + 16;  // the two rows not 4 KB apart
  std::unique_ptr<uint32_t[]> column(new (std::nothrow) uint32_t[2 * stride]);
  std::unique_ptr<ColumnWindow[]> windows(new (std::nothrow) ColumnWindow[w]);
  if (!column || !windows) return kStreamOutOfMemory;
  uint32_t* rb = column.get();
  uint32_t* gg = rb + stride;
  for (int64_t i = 0; i < w; ++i) {
    const int64_t xs = WindowStart(i, r, s, 0), xe = std::min<int64_t>(i + r + 1, w);
    const int64_t cols = CeilDiv(xe - xs, s);
    windows[i] = {static_cast<int32_t>(xs + s * (cols - 1)), 0, static_cast<double>(cols),
                  static_cast<int32_t>(xs)};
  }
  const int64_t inner0 = std::min(w, r + s), inner1 = std::max(inner0, w - r);
  auto add_row = [&](int64_t sy, uint32_t sign) {
    const uint32_t* row = src + sy * src_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) {
      rb[i] += sign * (row[i] & 0xFF00FFu);
      gg[i] += sign * (row[i] & 0xFF00u);
    }
  };
  int64_t held_start = area.y0, held_end = area.y0;
  std::fill(rb, rb + 2 * stride, 0u);
  for (int64_t y = area.y0; y < area.y1; ++y) {
    const int64_t ys = WindowStart(y, r, s, area.y0), ye = std::min<int64_t>(y + r + 1, area.y1);
    const int64_t rows = CeilDiv(ye - ys, s);
    if (s == 1) {
      for (; held_end < ye; ++held_end) add_row(held_end, 1u);
      for (; held_start < ys; ++held_start) add_row(held_start, ~0u);
    } else {
      std::fill(rb, rb + 2 * stride, 0u);
      for (int64_t sy = ys; sy < ye; sy += s) add_row(sy, 1u);
    }
    uint32_t* out = dst + y * dst_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) {
      if (i == inner0) i = inner1;
      if (i >= w) break;
      const ColumnWindow& win = windows[i];
      uint32_t v = 0, g = 0;
      for (int64_t k = win.first; k <= win.last; k += s) {
        v += rb[k];
        g += gg[k];
      }
      const double count = static_cast<double>(rows) * win.count;
      out[i] = Xrgb32Traits::Make(Quotient(v >> 16, count), Quotient(g >> 8, count),
                                  Quotient(v & 0xFFFFu, count));
    }
    if (inner1 <= inner0) continue;
    const uint64_t count = static_cast<uint64_t>(rows * taps);
    Reciprocal q{1, 0};
    FindReciprocal(count, count * 255u, &q);  // always found for counts of at most 25
    const int64_t n = inner1 - inner0;
    switch (taps) {
      case 3:
        BlurPacked32Interior<3>(out + inner0, rb + inner0 - r, gg + inner0 - r, n, s, taps, q.mul,
                                q.shift);
        break;
      case 5:
        BlurPacked32Interior<5>(out + inner0, rb + inner0 - r, gg + inner0 - r, n, s, taps, q.mul,
                                q.shift);
        break;
      default:
        BlurPacked32Interior<0>(out + inner0, rb + inner0 - r, gg + inner0 - r, n, s, taps, q.mul,
                                q.shift);
        break;
    }
  }
  return 0;
}

QUILVE_AVX2 int BlurPacked32Avx2(uint32_t* dst, ptrdiff_t dst_pitch, const uint32_t* src,
                                 ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r,
                                 int64_t s) {
  return BlurPacked32(dst, dst_pitch, src, src_pitch, area, r, s);
}
QUILVE_FLAT int BlurPacked32Base(uint32_t* dst, ptrdiff_t dst_pitch, const uint32_t* src,
                                 ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r,
                                 int64_t s) {
  return BlurPacked32(dst, dst_pitch, src, src_pitch, area, r, s);
}

// The blur in the AVX2 copy and in the baseline one; both give the same
// pixels (AVX2 brings no fused multiply-add that would round differently).
template <class T, class Sum>
QUILVE_AVX2 int BlurSeparableAvx2(typename T::Pixel* dst, ptrdiff_t dst_pitch,
                                  const typename T::Pixel* src, ptrdiff_t src_pitch,
                                  const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurSeparable<T, Sum>(dst, dst_pitch, src, src_pitch, area, r, s);
}
template <class T, class Sum>
QUILVE_FLAT int BlurSeparableBase(typename T::Pixel* dst, ptrdiff_t dst_pitch,
                                  const typename T::Pixel* src, ptrdiff_t src_pitch,
                                  const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurSeparable<T, Sum>(dst, dst_pitch, src, src_pitch, area, r, s);
}

}  // namespace

template <class T>
int FilterOps<T>::Blur(DrawSurface& self, int32_t radius, Surface* source, const SurfaceRect* rect,
                       int32_t step) {
  using P = typename T::Pixel;
  if (radius < 1 || step < 1) return kStreamOutOfRange;
  if (!source) return kStreamNullArgument;
  int result = 0;
  P* dst = LockAs<P>(self, T::kFormat, &result);
  if (!dst) return result;
  const P* src = LockAs<P>(*source, T::kFormat, &result);
  if (!src) {
    self.Unlock();
    return result;
  }
  SurfaceRect area = self.GetClipRect(rect);
  area.x1 = std::min(area.x1, source->Width());
  area.y1 = std::min(area.y1, source->Height());
  const int64_t s = step;
  const int64_t r = s * (radius / s);
  if (area.x1 > area.x0 && area.y1 > area.y0) {
    if (src == dst) {
      for (int64_t y = area.y0; y < area.y1; ++y)
        for (int64_t x = area.x0; x < area.x1; ++x)
          dst[y * self.Pitch() + x] = BlurPixel<T>(src, source->Pitch(), area, x, y, r, s);
    } else {
      const double largest =
          static_cast<double>(std::min<int64_t>(area.y1 - area.y0, 2 * (r / s) + 1)) *
          static_cast<double>(area.x1 - area.x0) * T::kMax;
      const bool narrow = largest < 2147483648.0;
      const bool avx2 = QUILVE_HAS_AVX2_COPY && CpuHasAvx2();
      if (std::is_same_v<T, Rgb555Traits> && 2 * (r / s) + 1 <= kPackedTaps)
        result = avx2 ? BlurPacked555Avx2(reinterpret_cast<uint16_t*>(dst), self.Pitch(),
                                          reinterpret_cast<const uint16_t*>(src), source->Pitch(),
                                          area, r, s)
                      : BlurPacked555Base(reinterpret_cast<uint16_t*>(dst), self.Pitch(),
                                          reinterpret_cast<const uint16_t*>(src), source->Pitch(),
                                          area, r, s);
      else if (std::is_same_v<T, Xrgb32Traits> && 2 * (r / s) + 1 <= kPackedTaps)
        result = avx2 ? BlurPacked32Avx2(reinterpret_cast<uint32_t*>(dst), self.Pitch(),
                                         reinterpret_cast<const uint32_t*>(src), source->Pitch(),
                                         area, r, s)
                      : BlurPacked32Base(reinterpret_cast<uint32_t*>(dst), self.Pitch(),
                                         reinterpret_cast<const uint32_t*>(src), source->Pitch(),
                                         area, r, s);
      else if (avx2)
        result =
            narrow
                ? BlurSeparableAvx2<T, int32_t>(dst, self.Pitch(), src, source->Pitch(), area, r, s)
                : BlurSeparableAvx2<T, double>(dst, self.Pitch(), src, source->Pitch(), area, r, s);
      else
        result =
            narrow
                ? BlurSeparableBase<T, int32_t>(dst, self.Pitch(), src, source->Pitch(), area, r, s)
                : BlurSeparableBase<T, double>(dst, self.Pitch(), src, source->Pitch(), area, r, s);
    }
  }
  source->Unlock();
  const int unlocked = self.Unlock();
  return result ? result : unlocked;
}

template int FilterOps<Rgb555Traits>::Blur(DrawSurface&, int32_t, Surface*, const SurfaceRect*,
                                           int32_t);
template int FilterOps<Xrgb32Traits>::Blur(DrawSurface&, int32_t, Surface*, const SurfaceRect*,
                                           int32_t);
