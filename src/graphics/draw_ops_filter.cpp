// draw_ops_filter.cpp: mosaic, box blur and rotation, for both pixel formats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"

#if QUILVE_HAS_AVX2_COPY
#include <immintrin.h>
#endif

namespace {

struct ChannelSums {
  uint64_t r = 0, g = 0, b = 0;
};

// The largest origin + i * n (any integer i) that is <= at.
int64_t GridLineAtOrBefore(int64_t origin, int64_t n, int64_t at) {
  int64_t offset = (at - origin) % n;
  if (offset < 0) offset += n;
  return at - offset;
}

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// sum / count truncated. Both are far below 2^53 and a quotient that is not
// an integer lies at least 1 / count below the next one, so the correctly
// rounded double quotient truncates to the exact result.
inline uint16_t Quotient(double sum, double count) { return static_cast<uint16_t>(static_cast<int32_t>(sum / count)); }

// First lattice position of a window that starts at centre - r, moved into
// [lo, ...) keeping its residue modulo s.
int64_t WindowStart(int64_t centre, int64_t r, int64_t s, int64_t lo) {
  const int64_t start = centre - r;
  return start >= lo ? start : lo + (centre - lo) % s;
}

// One band of cells (rows [y0, y1) of the rectangle): the sample rows are
// summed per column for the whole band at once, each cell then adds up its
// sample columns, and the band is filled from one finished row.
// Sum is uint16_t when the band has few enough sample rows for that, which
// doubles the lanes of the summing loop, else uint32_t.
template <class T, class Sum>
void MosaicBand(const RectArea<typename T::Pixel>& a, int64_t gx, int64_t n, int32_t y0, int32_t y1, int32_t s,
                unsigned char* sums, typename T::Pixel* pattern) {
  const int32_t x0 = a.r.x0, x1 = a.r.x1, w = x1 - x0;
  Sum* cr = reinterpret_cast<Sum*>(sums);  // byte storage takes either element type
  Sum* cg = cr + w;
  Sum* cb = cg + w;
  std::fill(cr, cr + 3 * static_cast<ptrdiff_t>(w), Sum{0});
  for (int32_t y = y0; y < y1; y += s) {
    const auto* row = a.Row(y) + x0;
    for (int32_t i = 0; i < w; ++i) {
      const auto p = row[i];
      cr[i] += T::R(p);
      cg[i] += T::G(p);
      cb[i] += T::B(p);
    }
  }
  const int64_t rows = CeilDiv(y1 - y0, s);
  for (int64_t l = gx; l < x1; l += n) {
    const int32_t c0 = static_cast<int32_t>(std::max<int64_t>(l, x0)) - x0;
    const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(l + n, x1)) - x0;
    if (c1 <= c0) continue;
    // Step 1, the transitions' case, without the divisions a variable
    // stride costs per cell.
    ChannelSums sum;
    int64_t cols = c1 - c0;
    if (s == 1) {
      for (int32_t i = c0; i < c1; ++i) {
        sum.r += cr[i];
        sum.g += cg[i];
        sum.b += cb[i];
      }
    } else {
      for (int32_t i = c0; i < c1; i += s) {
        sum.r += cr[i];
        sum.g += cg[i];
        sum.b += cb[i];
      }
      cols = CeilDiv(cols, s);
    }
    const double count = static_cast<double>(rows * cols);
    const auto pixel = T::Make(Quotient(static_cast<double>(sum.r), count), Quotient(static_cast<double>(sum.g), count),
                               Quotient(static_cast<double>(sum.b), count));
    std::fill(pattern + c0, pattern + c1, pixel);
  }
  for (int32_t y = y0; y < y1; ++y) std::memcpy(a.Row(y) + x0, pattern, w * sizeof(*pattern));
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
void PrefixSums(const uint32_t* cr, const uint32_t* cg, const uint32_t* cb, Sum* pr, Sum* pg, Sum* pb, int64_t w,
                int64_t s) {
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
                                uint32_t* __restrict xr, uint32_t* __restrict xg, uint32_t* __restrict xb, int64_t n,
                                int64_t taps, int64_t s, uint64_t count, uint32_t mul, uint32_t shift) {
  if constexpr (Taps > 1) {
    for (int64_t i = 0; i < n; ++i) {
      uint32_t sr = 0, sg = 0, sb = 0;
      for (int t = 0; t < Taps; ++t) {
        sr += ar[i + t * s];
        sg += ag[i + t * s];
        sb += ab[i + t * s];
      }
      dst[i] = T::Make(static_cast<uint16_t>((sr * mul) >> shift), static_cast<uint16_t>((sg * mul) >> shift),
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
      dst[i] = T::Make(static_cast<uint16_t>((xr[i] * mul) >> shift), static_cast<uint16_t>((xg[i] * mul) >> shift),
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
                                 const ColumnWindow* windows, int64_t w, int64_t inner0, int64_t inner1,
                                 int64_t r, int64_t s, int64_t rows) {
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
    case 3: BlurInterior<T, 3>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift); break;
    case 5: BlurInterior<T, 5>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift); break;
    case 7: BlurInterior<T, 7>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift); break;
    default: BlurInterior<T, 1>(dst, ar, ag, ab, hr, hg, hb, n, taps, s, count, q.mul, q.shift); break;
  }
}

// Sum is int32_t when every prefix sum of a row fits it (additions then take
// one cycle, and vector instructions convert it to double), else double,
// which holds every such whole number exactly.
template <class T, class Sum>
QUILVE_INLINE int BlurSeparable(typename T::Pixel* dst, ptrdiff_t dst_pitch, const typename T::Pixel* src,
                                ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r, int64_t s) {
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
  std::unique_ptr<uint32_t[]> window_sums(direct ? new (std::nothrow) uint32_t[3 * stride] : nullptr);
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
    windows[i] = {static_cast<int32_t>(xs + s * (cols - 1)), static_cast<int32_t>(std::max<int64_t>(xs - s, -1)),
                  static_cast<double>(cols), static_cast<int32_t>(xs)};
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
      BlurRowDirect<T>(out, cr, cg, cb, hr, hr + stride, hr + 2 * stride, windows.get(), w, inner0, inner1, r, s,
                       CeilDiv(ye - ys, s));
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
      out[i] = T::Make(Quotient(static_cast<double>(sr), count), Quotient(static_cast<double>(sg), count),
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
      out[i] = T::Make(average(pr[i + ahead] - pr[i - behind]), average(pg[i + ahead] - pg[i - behind]),
                       average(pb[i + ahead] - pb[i - behind]));
    }
    for (int64_t i = inner1; i < w; ++i) edge(i);
  }
  return 0;
}

// RGB555 with each channel in a 10-bit field of its own: a sum of up to 33
// pixels per field never carries into the next, so rows and columns are
// summed with one addition per pixel instead of three.
constexpr int64_t kPackedTaps = 5;  // 5 * 5 samples * 31 < 1024
QUILVE_INLINE uint32_t Spread555(uint32_t p) { return (p & 0x1Fu) | ((p & 0x3E0u) << 5) | ((p & 0x7C00u) << 10); }

template <int Taps>
QUILVE_INLINE void BlurPackedInterior(uint16_t* __restrict dst, const uint32_t* __restrict c, int64_t n, int64_t s,
                                      int64_t taps, uint32_t mul, uint32_t shift) {
  for (int64_t i = 0; i < n; ++i) {
    uint32_t v = 0;
    if constexpr (Taps > 0) {
      for (int t = 0; t < Taps; ++t) v += c[i + t * s];
    } else {
      for (int64_t t = 0; t < taps; ++t) v += c[i + t * s];
    }
    const uint32_t r = (((v >> 20) & 1023u) * mul) >> shift, g = (((v >> 10) & 1023u) * mul) >> shift,
                   b = ((v & 1023u) * mul) >> shift;
    dst[i] = static_cast<uint16_t>((r << 10) | (g << 5) | b);
  }
}

#if QUILVE_HAS_AVX2_COPY
// The interior in AVX2 by hand: the compiler does not find the 16-bit high
// multiplies. ceil(2^16 / count) errs by less than count <= 25 and a field
// is at most 25 * 31, so with 775 * 25 < 2^16 the high halves are the exact
// quotients. Each field sits in the low half of a 32-bit lane, so the high
// half multiplies 0 by 0.
// Taps 0: the window's length is taps; else Taps, unrolled.
template <int Taps>
__attribute__((target("avx2"))) void BlurPackedInteriorAvx2(uint16_t* dst, const uint32_t* c, int64_t n,
                                                            int64_t s, int64_t taps, uint64_t count) {
  if constexpr (Taps > 0) taps = Taps;
  const uint32_t m16 = static_cast<uint32_t>((65536 + count - 1) / count);
  const __m256i mul = _mm256_set1_epi32(static_cast<int32_t>(m16)), field = _mm256_set1_epi32(1023);
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + i));
    for (int64_t t = 1; t < taps; ++t)
      v = _mm256_add_epi32(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + i + t * s)));
    const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_srli_epi32(v, 20), field), mul);
    const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_srli_epi32(v, 10), field), mul);
    const __m256i b = _mm256_mulhi_epu16(_mm256_and_si256(v, field), mul);
    const __m256i p = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 10), _mm256_slli_epi32(g, 5)), b);
    const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(p), _mm256_extracti128_si256(p, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), packed);
  }
  for (; i < n; ++i) {
    uint32_t v = 0;
    for (int64_t t = 0; t < taps; ++t) v += c[i + t * s];
    const uint32_t r = (((v >> 20) & 1023u) * m16) >> 16, g = (((v >> 10) & 1023u) * m16) >> 16,
                   b = ((v & 1023u) * m16) >> 16;
    dst[i] = static_cast<uint16_t>((r << 10) | (g << 5) | b);
  }
}
#endif

template <bool Avx2>
QUILVE_INLINE int BlurPacked555(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                const SurfaceRect& area, int64_t r, int64_t s) {
  const int64_t w = area.x1 - area.x0, taps = 2 * (r / s) + 1;
  std::unique_ptr<uint32_t[]> column(new (std::nothrow) uint32_t[w]);
  std::unique_ptr<ColumnWindow[]> windows(new (std::nothrow) ColumnWindow[w]);
  if (!column || !windows) return kStreamOutOfMemory;
  uint32_t* c = column.get();
  for (int64_t i = 0; i < w; ++i) {
    const int64_t xs = WindowStart(i, r, s, 0), xe = std::min<int64_t>(i + r + 1, w);
    const int64_t cols = CeilDiv(xe - xs, s);
    windows[i] = {static_cast<int32_t>(xs + s * (cols - 1)), 0, static_cast<double>(cols), static_cast<int32_t>(xs)};
  }
  const int64_t inner0 = std::min(w, r + s), inner1 = std::max(inner0, w - r);
  auto add_row = [&](int64_t sy, uint32_t sign) {
    const uint16_t* row = src + sy * src_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) c[i] += sign * Spread555(row[i]);
  };
  int64_t held_start = area.y0, held_end = area.y0;
  std::fill(c, c + w, 0u);
  for (int64_t y = area.y0; y < area.y1; ++y) {
    const int64_t ys = WindowStart(y, r, s, area.y0), ye = std::min<int64_t>(y + r + 1, area.y1);
    const int64_t rows = CeilDiv(ye - ys, s);
    if (s == 1) {
      for (; held_end < ye; ++held_end) add_row(held_end, 1u);
      for (; held_start < ys; ++held_start) add_row(held_start, ~0u);
    } else {
      std::fill(c, c + w, 0u);
      for (int64_t sy = ys; sy < ye; sy += s) add_row(sy, 1u);
    }
    uint16_t* out = dst + y * dst_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) {
      if (i == inner0) i = inner1;
      if (i >= w) break;
      const ColumnWindow& win = windows[i];
      uint32_t v = 0;
      for (int64_t k = win.first; k <= win.last; k += s) v += c[k];
      const double count = static_cast<double>(rows) * win.count;
      out[i] = Rgb555Traits::Make(Quotient((v >> 20) & 1023u, count), Quotient((v >> 10) & 1023u, count),
                                  Quotient(v & 1023u, count));
    }
    if (inner1 <= inner0) continue;
    const uint64_t count = static_cast<uint64_t>(rows * taps);
    Reciprocal q{1, 0};
    FindReciprocal(count, count * 31u, &q);  // always found for counts of at most 25
    const int64_t n = inner1 - inner0;
    const uint32_t* first = c + inner0 - r;
#if QUILVE_HAS_AVX2_COPY
    if constexpr (Avx2) {
      if (taps > 1) {
        if (taps == 3)
          BlurPackedInteriorAvx2<3>(out + inner0, first, n, s, taps, count);
        else if (taps == 5)
          BlurPackedInteriorAvx2<5>(out + inner0, first, n, s, taps, count);
        else
          BlurPackedInteriorAvx2<0>(out + inner0, first, n, s, taps, count);
        continue;
      }
    }
#endif
    switch (taps) {
      case 3: BlurPackedInterior<3>(out + inner0, first, n, s, taps, q.mul, q.shift); break;
      case 5: BlurPackedInterior<5>(out + inner0, first, n, s, taps, q.mul, q.shift); break;
      default: BlurPackedInterior<0>(out + inner0, first, n, s, taps, q.mul, q.shift); break;
    }
  }
  return 0;
}

QUILVE_AVX2 int BlurPacked555Avx2(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                  const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurPacked555<true>(dst, dst_pitch, src, src_pitch, area, r, s);
}
QUILVE_FLAT int BlurPacked555Base(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                  const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurPacked555<false>(dst, dst_pitch, src, src_pitch, area, r, s);
}

// 0x00RRGGBB as red and blue in the 16-bit halves of one word and green in
// another: sums of up to 25 pixels stay inside their fields (25 * 255 <
// 2^16), so each pixel costs two masks and two additions per pass.
template <int Taps>
QUILVE_INLINE void BlurPacked32Interior(uint32_t* __restrict dst, const uint32_t* __restrict rb,
                                        const uint32_t* __restrict gg, int64_t n, int64_t s, int64_t taps,
                                        uint32_t mul, uint32_t shift) {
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

QUILVE_INLINE int BlurPacked32(uint32_t* dst, ptrdiff_t dst_pitch, const uint32_t* src, ptrdiff_t src_pitch,
                               const SurfaceRect& area, int64_t r, int64_t s) {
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
    windows[i] = {static_cast<int32_t>(xs + s * (cols - 1)), 0, static_cast<double>(cols), static_cast<int32_t>(xs)};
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
      out[i] = Xrgb32Traits::Make(Quotient(v >> 16, count), Quotient(g >> 8, count), Quotient(v & 0xFFFFu, count));
    }
    if (inner1 <= inner0) continue;
    const uint64_t count = static_cast<uint64_t>(rows * taps);
    Reciprocal q{1, 0};
    FindReciprocal(count, count * 255u, &q);  // always found for counts of at most 25
    const int64_t n = inner1 - inner0;
    switch (taps) {
      case 3: BlurPacked32Interior<3>(out + inner0, rb + inner0 - r, gg + inner0 - r, n, s, taps, q.mul, q.shift); break;
      case 5: BlurPacked32Interior<5>(out + inner0, rb + inner0 - r, gg + inner0 - r, n, s, taps, q.mul, q.shift); break;
      default: BlurPacked32Interior<0>(out + inner0, rb + inner0 - r, gg + inner0 - r, n, s, taps, q.mul, q.shift); break;
    }
  }
  return 0;
}

QUILVE_AVX2 int BlurPacked32Avx2(uint32_t* dst, ptrdiff_t dst_pitch, const uint32_t* src, ptrdiff_t src_pitch,
                                 const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurPacked32(dst, dst_pitch, src, src_pitch, area, r, s);
}
QUILVE_FLAT int BlurPacked32Base(uint32_t* dst, ptrdiff_t dst_pitch, const uint32_t* src, ptrdiff_t src_pitch,
                                 const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurPacked32(dst, dst_pitch, src, src_pitch, area, r, s);
}

// The blur in the AVX2 copy and in the baseline one; both give the same
// pixels (AVX2 brings no fused multiply-add that would round differently).
template <class T, class Sum>
QUILVE_AVX2 int BlurSeparableAvx2(typename T::Pixel* dst, ptrdiff_t dst_pitch, const typename T::Pixel* src,
                                  ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurSeparable<T, Sum>(dst, dst_pitch, src, src_pitch, area, r, s);
}
template <class T, class Sum>
QUILVE_FLAT int BlurSeparableBase(typename T::Pixel* dst, ptrdiff_t dst_pitch, const typename T::Pixel* src,
                                  ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r, int64_t s) {
  return BlurSeparable<T, Sum>(dst, dst_pitch, src, src_pitch, area, r, s);
}

// Rotation about (cx, cy) by the angle whose cosine and sine are c and n.
struct RotateGeometry {
  double cx, cy, c, n;
  int32_t width, height, pitch;  // of the picture
};

// The parts of the formula that depend only on the column, worked out once:
// cx + c * dx and cy + n * dx, the first sums of each coordinate.
QUILVE_INLINE void RotateColumns(const RotateGeometry& geometry, int32_t cols, double* along_x, double* along_y) {
  const RotateGeometry g = geometry;
  for (int32_t j = 0; j < cols; ++j) {
    const double dx = static_cast<double>(j) - g.cx;
    along_x[j] = g.cx + g.c * dx;
    along_y[j] = g.cy + g.n * dx;
  }
}

// The source pixel of each destination column of row dy (relative to cy):
// its index in the picture, or -1 outside it. The sums are formed in the
// formula's own order: (cx + c * dx) - n * dy and (cy + n * dx) + c * dy.
QUILVE_INLINE void RotateIndices(const RotateGeometry& geometry, double dy, int32_t cols, const double* along_x,
                                 const double* along_y, int32_t* index) {
  const RotateGeometry g = geometry;
  const double ndy = g.n * dy, cdy = g.c * dy;
  for (int32_t j = 0; j < cols; ++j) {
    const int32_t sx = static_cast<int32_t>(along_x[j] - ndy);
    const int32_t sy = static_cast<int32_t>(along_y[j] + cdy);
    // Masks rather than branches, which would stop vectorisation.
    const int32_t inside = (sx >= 0) & (sx < g.width) & (sy >= 0) & (sy < g.height);
    index[j] = (sy * g.pitch + sx) | (inside - 1);
  }
}

QUILVE_AVX2 void RotateColumnsAvx2(const RotateGeometry& g, int32_t cols, double* along_x, double* along_y) {
  RotateColumns(g, cols, along_x, along_y);
}
QUILVE_FLAT void RotateColumnsBase(const RotateGeometry& g, int32_t cols, double* along_x, double* along_y) {
  RotateColumns(g, cols, along_x, along_y);
}
QUILVE_AVX2 void RotateIndicesAvx2(const RotateGeometry& g, double dy, int32_t cols, const double* along_x,
                                   const double* along_y, int32_t* index) {
  RotateIndices(g, dy, cols, along_x, along_y, index);
}
QUILVE_FLAT void RotateIndicesBase(const RotateGeometry& g, double dy, int32_t cols, const double* along_x,
                                   const double* along_y, int32_t* index) {
  RotateIndices(g, dy, cols, along_x, along_y, index);
}

}  // namespace

template <class T>
int FilterOps<T>::Mosaic(DrawSurface& self, int32_t block, const SurfaceRect* rect, int32_t step,
                         int32_t origin_x, int32_t origin_y) {
  if (block < 1 || step < 1) return kStreamOutOfRange;
  if (T::kLimitsMosaicSamples && block / step >= 16) step = block / 8;
  return WithRect<T>(self, rect, [&](const RectArea<typename T::Pixel>& a) {
    const SurfaceRect& r = a.r;
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return 0;
    const int64_t w = r.x1 - r.x0;
    std::unique_ptr<unsigned char[]> sums(new (std::nothrow) unsigned char[3 * w * sizeof(uint32_t)]);
    std::unique_ptr<typename T::Pixel[]> pattern(new (std::nothrow) typename T::Pixel[w]);
    if (!sums || !pattern) return kStreamOutOfMemory;
    const int64_t gx = GridLineAtOrBefore(origin_x, block, r.x0);
    const int64_t gy = GridLineAtOrBefore(origin_y, block, r.y0);
    for (int64_t t = gy; t < r.y1; t += block) {
      const int32_t cy0 = static_cast<int32_t>(std::max<int64_t>(t, r.y0));
      const int32_t cy1 = static_cast<int32_t>(std::min<int64_t>(t + block, r.y1));
      if (cy1 <= cy0) continue;
      if (CeilDiv(cy1 - cy0, step) * T::kMax <= 0xFFFF)
        MosaicBand<T, uint16_t>(a, gx, block, cy0, cy1, step, sums.get(), pattern.get());
      else
        MosaicBand<T, uint32_t>(a, gx, block, cy0, cy1, step, sums.get(), pattern.get());
    }
    return 0;
  });
}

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
      const double largest = static_cast<double>(std::min<int64_t>(area.y1 - area.y0, 2 * (r / s) + 1)) *
                             static_cast<double>(area.x1 - area.x0) * T::kMax;
      const bool narrow = largest < 2147483648.0;
      const bool avx2 = QUILVE_HAS_AVX2_COPY && CpuHasAvx2();
      if (std::is_same_v<T, Rgb555Traits> && 2 * (r / s) + 1 <= kPackedTaps)
        result = avx2 ? BlurPacked555Avx2(reinterpret_cast<uint16_t*>(dst), self.Pitch(),
                                          reinterpret_cast<const uint16_t*>(src), source->Pitch(), area, r, s)
                      : BlurPacked555Base(reinterpret_cast<uint16_t*>(dst), self.Pitch(),
                                          reinterpret_cast<const uint16_t*>(src), source->Pitch(), area, r, s);
      else if (std::is_same_v<T, Xrgb32Traits> && 2 * (r / s) + 1 <= kPackedTaps)
        result = avx2 ? BlurPacked32Avx2(reinterpret_cast<uint32_t*>(dst), self.Pitch(),
                                         reinterpret_cast<const uint32_t*>(src), source->Pitch(), area, r, s)
                      : BlurPacked32Base(reinterpret_cast<uint32_t*>(dst), self.Pitch(),
                                         reinterpret_cast<const uint32_t*>(src), source->Pitch(), area, r, s);
      else if (avx2)
        result = narrow ? BlurSeparableAvx2<T, int32_t>(dst, self.Pitch(), src, source->Pitch(), area, r, s)
                        : BlurSeparableAvx2<T, double>(dst, self.Pitch(), src, source->Pitch(), area, r, s);
      else
        result = narrow ? BlurSeparableBase<T, int32_t>(dst, self.Pitch(), src, source->Pitch(), area, r, s)
                        : BlurSeparableBase<T, double>(dst, self.Pitch(), src, source->Pitch(), area, r, s);
    }
  }
  source->Unlock();
  const int unlocked = self.Unlock();
  return result ? result : unlocked;
}

template <class T>
int FilterOps<T>::Rotate(DrawSurface& self, Surface* dest, float angle) {
  using P = typename T::Pixel;
  int result = 0;
  const P* src = LockAs<P>(self, T::kFormat, &result);
  if (!src) return result;
  if (!dest) {
    self.Unlock();
    return kStreamNullArgument;
  }
  P* dst = LockAs<P>(*dest, T::kFormat, &result);
  if (!dst) {
    self.Unlock();
    return result;
  }
  const int32_t width = self.Width(), height = self.Height();
  const ptrdiff_t dst_pitch = dest->Pitch();
  const RotateGeometry g{static_cast<double>(width >> 1), static_cast<double>(height >> 1),
                         std::cos(static_cast<double>(angle)), std::sin(static_cast<double>(angle)), width,
                         height, static_cast<int32_t>(self.Pitch())};
  // Pixels outside the destination are never written, so only the overlap
  // is computed.
  const int32_t rows = std::min(height, dest->Height());
  const int32_t cols = std::min(width, dest->Width());
  const int32_t room = cols > 0 ? cols : 1;
  std::unique_ptr<int32_t[]> index(new (std::nothrow) int32_t[room]);
  std::unique_ptr<double[]> along(new (std::nothrow) double[2 * static_cast<size_t>(room)]);
  if (!index || !along) {
    result = kStreamOutOfMemory;
    index.reset();
  }
  const bool avx2 = QUILVE_HAS_AVX2_COPY && CpuHasAvx2();
  double* along_x = along.get();
  double* along_y = along_x ? along_x + room : nullptr;
  if (index) {
    if (avx2)
      RotateColumnsAvx2(g, cols, along_x, along_y);
    else
      RotateColumnsBase(g, cols, along_x, along_y);
  }
  for (int32_t i = 0; index && i < rows; ++i) {
    const double dy = i - g.cy;
    if (avx2)
      RotateIndicesAvx2(g, dy, cols, along_x, along_y, index.get());
    else
      RotateIndicesBase(g, dy, cols, along_x, along_y, index.get());
    // The indices depend on no pixel, so a rotation in place still reads and
    // writes one pixel at a time in order.
    P* out = dst + i * dst_pitch;
    const int32_t* at = index.get();
    for (int32_t j = 0; j < cols; ++j)
      if (at[j] >= 0) out[j] = src[at[j]];
  }
  dest->Unlock();
  const int unlocked = self.Unlock();
  return result ? result : unlocked;
}

template struct FilterOps<Rgb555Traits>;
template struct FilterOps<Xrgb32Traits>;
