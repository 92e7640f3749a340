// draw_ops_filter.cpp: mosaic and rotation, for both pixel formats; the blur
// is in draw_ops_blur.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"
#include "graphics/filter_sums.h"

#if QUILVE_HAS_AVX2_COPY
#include <immintrin.h>
#endif

namespace {

// The largest origin + i * n (any integer i) that is <= at.
int64_t GridLineAtOrBefore(int64_t origin, int64_t n, int64_t at) {
  int64_t offset = (at - origin) % n;
  if (offset < 0) offset += n;
  return at - offset;
}

// One band of cells (rows [y0, y1) of the rectangle): the sample rows are
// summed per column for the whole band at once, each cell then adds up its
// sample columns, and the band is filled from one finished row.
// Sum is uint16_t when the band has few enough sample rows for that, which
// doubles the lanes of the summing loop, else uint32_t.
template <class T, class Sum>
void MosaicBand(const RectArea<typename T::Pixel>& a, int64_t gx, int64_t n, int32_t y0, int32_t y1,
                int32_t s, unsigned char* sums, typename T::Pixel* pattern) {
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
    const auto pixel = T::Make(Quotient(static_cast<double>(sum.r), count),
                               Quotient(static_cast<double>(sum.g), count),
                               Quotient(static_cast<double>(sum.b), count));
    std::fill(pattern + c0, pattern + c1, pixel);
  }
  for (int32_t y = y0; y < y1; ++y) std::memcpy(a.Row(y) + x0, pattern, w * sizeof(*pattern));
}

// Rotation about (cx, cy) by the angle whose cosine and sine are c and n.
struct RotateGeometry {
  double cx, cy, c, n;
  int32_t width, height, pitch;  // of the picture
};

// The parts of the formula that depend only on the column, worked out once:
// cx + c * dx and cy + n * dx, the first sums of each coordinate.
QUILVE_INLINE void RotateColumns(const RotateGeometry& geometry, int32_t cols, double* along_x,
                                 double* along_y) {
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
QUILVE_INLINE void RotateIndices(const RotateGeometry& geometry, double dy, int32_t cols,
                                 const double* along_x, const double* along_y, int32_t* index) {
  const RotateGeometry g = geometry;
  const double ndy = g.n * dy, cdy = g.c * dy;
  for (int32_t j = 0; j < cols; ++j) {
    const int32_t sx = static_cast<int32_t>(along_x[j] - ndy);
    const int32_t sy = static_cast<int32_t>(along_y[j] + cdy);
    // Masks rather than branches, which would stop vectorisation; a negative
    // coordinate is a large unsigned one, so one compare checks each range.
    const int32_t inside = (static_cast<uint32_t>(sx) < static_cast<uint32_t>(g.width)) &
                           (static_cast<uint32_t>(sy) < static_cast<uint32_t>(g.height));
    index[j] = (sy * g.pitch + sx) | (inside - 1);
  }
}

QUILVE_AVX2 void RotateColumnsAvx2(const RotateGeometry& g, int32_t cols, double* along_x,
                                   double* along_y) {
  RotateColumns(g, cols, along_x, along_y);
}
QUILVE_FLAT void RotateColumnsBase(const RotateGeometry& g, int32_t cols, double* along_x,
                                   double* along_y) {
  RotateColumns(g, cols, along_x, along_y);
}
QUILVE_AVX2 void RotateIndicesAvx2(const RotateGeometry& g, double dy, int32_t cols,
                                   const double* along_x, const double* along_y, int32_t* index) {
  RotateIndices(g, dy, cols, along_x, along_y, index);
}
QUILVE_FLAT void RotateIndicesBase(const RotateGeometry& g, double dy, int32_t cols,
                                   const double* along_x, const double* along_y, int32_t* index) {
  RotateIndices(g, dy, cols, along_x, along_y, index);
}

// Copies the source pixel of each of n destination pixels whose index is
// not -1.
template <class P>
void GatherPlain(P* out, const P* src, const int32_t* at, int32_t n) {
  for (int32_t j = 0; j < n; ++j)
    if (at[j] >= 0) out[j] = src[at[j]];
}

// The same eight pixels a step: where all eight are inside the picture (most
// of a row) the loads go without a test each, and all eight are loaded
// before any is stored.
template <class P>
void GatherEights(P* out, const P* src, const int32_t* at, int32_t n) {
  constexpr int32_t kRun = 8;
  int32_t j = 0;
  for (; j + kRun <= n; j += kRun) {
    int32_t any_outside = 0;
    for (int32_t k = 0; k < kRun; ++k) any_outside |= at[j + k];
    if (any_outside < 0) {
      GatherPlain(out + j, src, at + j, kRun);
      continue;
    }
    P pixels[kRun];
    for (int32_t k = 0; k < kRun; ++k) pixels[k] = src[at[j + k]];
    std::memcpy(out + j, pixels, sizeof pixels);
  }
  GatherPlain(out + j, src, at + j, n - j);
}

#if QUILVE_HAS_AVX2_COPY
// The same as masked gathers, eight pixels at a time; an index of -1 keeps
// the destination pixel.
__attribute__((target("avx2"))) void GatherAvx2(uint32_t* out, const uint32_t* src,
                                                const int32_t* at, int32_t n, int32_t) {
  int32_t j = 0;
  const __m256i none = _mm256_set1_epi32(-1);
  for (; j + 8 <= n; j += 8) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + j));
    const __m256i inside = _mm256_cmpgt_epi32(index, none);
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + j));
    const __m256i pixels = _mm256_mask_i32gather_epi32(old, reinterpret_cast<const int*>(src),
                                                       index, inside, sizeof(uint32_t));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), pixels);
  }
  GatherPlain(out + j, src, at + j, n - j);
}

// RGB555 pixels are gathered as 32-bit words from their own address, so
// the last pixel of the source (end - 1), whose word would reach past the
// picture, is copied on its own.
__attribute__((target("avx2"))) void GatherAvx2(uint16_t* out, const uint16_t* src,
                                                const int32_t* at, int32_t n, int32_t end) {
  int32_t j = 0;
  const __m256i none = _mm256_set1_epi32(-1), last = _mm256_set1_epi32(end - 1);
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  bool any_last = false;
  for (; j + 16 <= n; j += 16) {
    __m256i halves[2], keep[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + j + 8 * h));
      const __m256i at_last = _mm256_cmpeq_epi32(index, last);
      any_last = any_last || !_mm256_testz_si256(at_last, at_last);
      const __m256i inside = _mm256_andnot_si256(at_last, _mm256_cmpgt_epi32(index, none));
      halves[h] = _mm256_and_si256(
          _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(src),
                                      index, inside, sizeof(uint16_t)),
          low);
      keep[h] = _mm256_xor_si256(inside, none);
    }
    // The packs work within 128-bit halves; the permute puts the sixteen
    // pixels back in order.
    const __m256i pixels =
        _mm256_permute4x64_epi64(_mm256_packus_epi32(halves[0], halves[1]), 0xD8);
    const __m256i kept = _mm256_permute4x64_epi64(_mm256_packs_epi32(keep[0], keep[1]), 0xD8);
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + j));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_blendv_epi8(pixels, old, kept));
  }
  if (any_last)
    for (int32_t k = 0; k < j; ++k)
      if (at[k] == end - 1) out[k] = src[end - 1];
  GatherPlain(out + j, src, at + j, n - j);
}
#else
template <class P>
void GatherAvx2(P* out, const P* src, const int32_t* at, int32_t n, int32_t) {
  GatherPlain(out, src, at, n);
}
#endif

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
    std::unique_ptr<unsigned char[]> sums(
        new (std::nothrow) unsigned char[3 * w * sizeof(uint32_t)]);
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
  const RotateGeometry g{static_cast<double>(width >> 1),
                         static_cast<double>(height >> 1),
                         std::cos(static_cast<double>(angle)),
                         std::sin(static_cast<double>(angle)),
                         width,
                         height,
                         static_cast<int32_t>(self.Pitch())};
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
  // The indices depend on no pixel, so a rotation in place still reads and
  // writes one pixel at a time in order; into another surface the copy
  // takes eight at a time. (Destination tiles were measured too: with a
  // pitch of 4 KB the source rows a tile reads share cache sets, and tiles
  // were slower than rows.)
  const bool in_place = static_cast<const void*>(dst) == static_cast<const void*>(src);
  // Within 45 degrees of the rows a destination row walks along source rows,
  // its loads mostly hit the first-level cache, and plain loads eight at a
  // time beat the processor's gathers (by 9 % in 32 bits, 17 % in 16 at 0.5
  // radians). Steeper, each pixel is a new source row, the loads wait on
  // the second-level cache, and the gathers keep more of them in flight.
  const bool shallow = std::fabs(g.n) <= std::fabs(g.c);
  const int32_t source_end = (height - 1) * g.pitch + width;
  for (int32_t i = 0; index && i < rows; ++i) {
    const double dy = i - g.cy;
    if (avx2)
      RotateIndicesAvx2(g, dy, cols, along_x, along_y, index.get());
    else
      RotateIndicesBase(g, dy, cols, along_x, along_y, index.get());
    P* out = dst + i * dst_pitch;
    if (in_place || !avx2)
      GatherPlain(out, src, index.get(), cols);
    else if (shallow)
      GatherEights(out, src, index.get(), cols);
    else
      GatherAvx2(out, src, index.get(), cols, source_end);
  }
  dest->Unlock();
  const int unlocked = self.Unlock();
  return result ? result : unlocked;
}

template struct FilterOps<Rgb555Traits>;
template struct FilterOps<Xrgb32Traits>;
