// draw_ops_filter.cpp: mosaic, box blur and rotation, for both pixel formats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"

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
inline uint16_t Quotient(uint64_t sum, double count) {
  return static_cast<uint16_t>(static_cast<double>(sum) / count);
}

// First lattice position of a window that starts at centre - r, moved into
// [lo, ...) keeping its residue modulo s.
int64_t WindowStart(int64_t centre, int64_t r, int64_t s, int64_t lo) {
  const int64_t start = centre - r;
  return start >= lo ? start : lo + (centre - lo) % s;
}

template <class T>
void MosaicCell(const RectArea<typename T::Pixel>& a, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                int32_t s) {
  ChannelSums sum;
  for (int32_t y = y0; y < y1; y += s) {
    const auto* row = a.Row(y);
    for (int32_t x = x0; x < x1; x += s) {
      const uint32_t p = row[x];
      sum.r += T::R(p);
      sum.g += T::G(p);
      sum.b += T::B(p);
    }
  }
  const uint64_t count = static_cast<uint64_t>(CeilDiv(y1 - y0, s) * CeilDiv(x1 - x0, s));
  const auto pixel = T::Make(static_cast<uint32_t>(sum.r / count), static_cast<uint32_t>(sum.g / count),
                             static_cast<uint32_t>(sum.b / count));
  for (int32_t y = y0; y < y1; ++y) std::fill(a.Row(y) + x0, a.Row(y) + x1, pixel);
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
// row window, then prefix sums along each residue class of the columns.
template <class T>
int BlurSeparable(typename T::Pixel* dst, ptrdiff_t dst_pitch, const typename T::Pixel* src,
                  ptrdiff_t src_pitch, const SurfaceRect& area, int64_t r, int64_t s) {
  const int64_t w = area.x1 - area.x0;
  std::unique_ptr<uint32_t[]> column(new (std::nothrow) uint32_t[3 * w]);
  std::unique_ptr<uint64_t[]> prefix(new (std::nothrow) uint64_t[3 * w]);
  if (!column || !prefix) return kStreamOutOfMemory;
  uint32_t* cr = column.get();
  uint32_t* cg = cr + w;
  uint32_t* cb = cg + w;
  uint64_t* pr = prefix.get();
  uint64_t* pg = pr + w;
  uint64_t* pb = pg + w;
  for (int64_t y = area.y0; y < area.y1; ++y) {
    const int64_t ys = WindowStart(y, r, s, area.y0), ye = std::min<int64_t>(y + r + 1, area.y1);
    const int64_t rows = CeilDiv(ye - ys, s);
    std::fill(cr, cr + 3 * w, 0u);
    for (int64_t sy = ys; sy < ye; sy += s) {
      const auto* row = src + sy * src_pitch + area.x0;
      for (int64_t i = 0; i < w; ++i) {
        const uint32_t p = row[i];
        cr[i] += T::R(p);
        cg[i] += T::G(p);
        cb[i] += T::B(p);
      }
    }
    for (int64_t i = 0; i < w; ++i) {
      const bool first = i < s;
      pr[i] = cr[i] + (first ? 0 : pr[i - s]);
      pg[i] = cg[i] + (first ? 0 : pg[i - s]);
      pb[i] = cb[i] + (first ? 0 : pb[i - s]);
    }
    auto* out = dst + y * dst_pitch + area.x0;
    for (int64_t i = 0; i < w; ++i) {
      const int64_t xs = WindowStart(i, r, s, 0), xe = std::min<int64_t>(i + r + 1, w);
      const int64_t cols = CeilDiv(xe - xs, s);
      const int64_t last = xs + s * (cols - 1);
      const int64_t before = xs - s;
      const double count = static_cast<double>(rows * cols);
      const uint64_t sr = pr[last] - (before >= 0 ? pr[before] : 0);
      const uint64_t sg = pg[last] - (before >= 0 ? pg[before] : 0);
      const uint64_t sb = pb[last] - (before >= 0 ? pb[before] : 0);
      out[i] = T::Make(Quotient(sr, count), Quotient(sg, count), Quotient(sb, count));
    }
  }
  return 0;
}

}  // namespace

template <class T>
int FilterOps<T>::Mosaic(DrawSurface& self, int32_t block, const SurfaceRect* rect, int32_t step,
                         int32_t origin_x, int32_t origin_y) {
  if (block < 1 || step < 1) return kStreamOutOfRange;
  if (T::kLimitsMosaicSamples && block / step >= 16) step = block / 8;
  return WithRect<T>(self, rect, [&](const RectArea<typename T::Pixel>& a) {
    const SurfaceRect& r = a.r;
    const int64_t gx = GridLineAtOrBefore(origin_x, block, r.x0);
    const int64_t gy = GridLineAtOrBefore(origin_y, block, r.y0);
    for (int64_t t = gy; t < r.y1; t += block) {
      const int32_t cy0 = static_cast<int32_t>(std::max<int64_t>(t, r.y0));
      const int32_t cy1 = static_cast<int32_t>(std::min<int64_t>(t + block, r.y1));
      if (cy1 <= cy0) continue;
      for (int64_t l = gx; l < r.x1; l += block) {
        const int32_t cx0 = static_cast<int32_t>(std::max<int64_t>(l, r.x0));
        const int32_t cx1 = static_cast<int32_t>(std::min<int64_t>(l + block, r.x1));
        if (cx1 > cx0) MosaicCell<T>(a, cx0, cy0, cx1, cy1, step);
      }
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
      result = BlurSeparable<T>(dst, self.Pitch(), src, source->Pitch(), area, r, s);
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
  const ptrdiff_t src_pitch = self.Pitch(), dst_pitch = dest->Pitch();
  const double cx = width >> 1, cy = height >> 1;
  const double c = std::cos(static_cast<double>(angle));
  const double n = std::sin(static_cast<double>(angle));
  // Pixels outside the destination are never written, so only the overlap
  // is computed.
  const int32_t rows = std::min(height, dest->Height());
  const int32_t cols = std::min(width, dest->Width());
  for (int32_t i = 0; i < rows; ++i) {
    const double dy = i - cy;
    P* out = dst + i * dst_pitch;
    for (int32_t j = 0; j < cols; ++j) {
      const double dx = j - cx;
      const int32_t sx = static_cast<int32_t>(cx + c * dx - n * dy);
      const int32_t sy = static_cast<int32_t>(cy + n * dx + c * dy);
      if (sx >= 0 && sx < width && sy >= 0 && sy < height) out[j] = src[sy * src_pitch + sx];
    }
  }
  dest->Unlock();
  return self.Unlock();
}

template struct FilterOps<Rgb555Traits>;
template struct FilterOps<Xrgb32Traits>;
