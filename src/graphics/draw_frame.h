// draw_frame.h: the frame every drawing operation shares: locking in the
// order destination, source, mask; clipping; the paired pixel rows; unlocking
// in reverse order. Used only by the draw_ops_*.cpp files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/draw_ops.h"
#include "graphics/draw_surface.h"

// A surface passed as source, mask or destination must hold pixels of the
// drawing surface's own format; anything else would be read past its rows.
constexpr int kStreamFormatMismatch = kStreamCodecFormat;

// The clipped rectangle of a locked surface.
template <class P>
struct RectArea {
  P* bits;
  ptrdiff_t pitch;
  SurfaceRect r;
  P* Row(int32_t y) const { return bits + y * pitch; }
};

// Rows paired after clipping: destination (x + i, y + j) with source
// (R.x0 + i, R.y0 + j) and mask (mx + i, my + j).
template <class P>
struct BlitArea {
  P* dst;
  ptrdiff_t dst_pitch;
  const P* src;
  ptrdiff_t src_pitch;
  const P* mask;
  ptrdiff_t mask_pitch;
  int32_t w;
  int32_t h;
  int32_t x;  // clipped destination x, the phase of the checkerboard
  P* DstRow(int32_t j) const { return dst + j * dst_pitch; }
  const P* SrcRow(int32_t j) const { return src + j * src_pitch; }
  const P* MaskRow(int32_t j) const { return mask + j * mask_pitch; }
};

// Locks a surface that must be of format; null with the error in *result.
template <class P>
P* LockAs(Surface& surface, PIXEL_FORMAT format, int* result) {
  void* bits = surface.Lock();
  if (!bits) {
    *result = surface.LastError();
    return nullptr;
  }
  if (surface.PixelFormat() != format) {
    surface.Unlock();
    *result = kStreamFormatMismatch;
    return nullptr;
  }
  return static_cast<P*>(bits);
}

// Lock, clip to this surface, work (which may return an error), unlock.
template <class T, class Work>
int WithRect(DrawSurface& self, const SurfaceRect* rect, Work&& work) {
  using P = typename T::Pixel;
  int result = 0;
  P* bits = LockAs<P>(self, T::kFormat, &result);
  if (!bits) return result;
  const RectArea<P> area{bits, self.Pitch(), self.GetClipRect(rect)};
  const int err = work(area);
  const int unlocked = self.Unlock();
  return err ? err : unlocked;
}

// The blit frame; mask null for the unmasked blits. The work runs only when
// the area has pixels.
template <class T, class Work>
int WithBlit(DrawSurface& self, int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
             Surface* mask, int32_t mx, int32_t my, Work&& work) {
  using P = typename T::Pixel;
  if (!source) return kStreamNullArgument;
  SurfaceRect r = Surface::GetSourceRect(rect, *source);
  if (mask)
    self.ClipBlitMasked(&x, &y, *source, &r, *mask, &mx, &my);
  else
    self.ClipBlit(&x, &y, *source, &r);
  const int32_t w = r.x1 - r.x0;
  const int32_t h = r.y1 - r.y0;
  if (w < 0 && h < 0) return kStreamEmptyBlit;

  int result = 0;
  P* dst = LockAs<P>(self, T::kFormat, &result);
  if (!dst) return result;
  const P* src = LockAs<P>(*source, T::kFormat, &result);
  if (!src) {
    self.Unlock();
    return result;
  }
  const P* msk = nullptr;
  if (mask) {
    msk = LockAs<P>(*mask, T::kFormat, &result);
    if (!msk) {
      source->Unlock();
      self.Unlock();
      return result;
    }
  }
  if (w > 0 && h > 0) {
    BlitArea<P> area{dst + y * static_cast<ptrdiff_t>(self.Pitch()) + x,
                     self.Pitch(),
                     src + r.y0 * static_cast<ptrdiff_t>(source->Pitch()) + r.x0,
                     source->Pitch(),
                     msk ? msk + my * static_cast<ptrdiff_t>(mask->Pitch()) + mx : nullptr,
                     mask ? mask->Pitch() : 0,
                     w,
                     h,
                     x};
    work(area);
  }
  if (mask) mask->Unlock();
  source->Unlock();
  return self.Unlock();
}

// The per-pixel loops run in a copy compiled for AVX2 when the processor has
// it (twice the lanes, and 32-bit multiplies and minima of their own), else
// in the baseline copy; both give the same pixels.
#if defined(__x86_64__) || defined(__i386__)
#define QUILVE_HAS_AVX2_COPY 1
#define QUILVE_AVX2 __attribute__((target("avx2"), flatten))
inline bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && !DrawLoopsBaselineOnly();
}
#else
#define QUILVE_HAS_AVX2_COPY 0
#define QUILVE_AVX2 __attribute__((flatten))
inline bool CpuHasAvx2() { return false; }
#endif
#define QUILVE_INLINE inline __attribute__((always_inline))
// Everything the pixel function calls is inlined into each copy.
#define QUILVE_FLAT __attribute__((flatten))

// The loops copy the area and the function into locals: the stores through
// the pixel pointers could otherwise alias them and stop vectorisation.
template <class P, class F>
QUILVE_INLINE void PairRows(const BlitArea<P>& area, const F& fn) {
  const BlitArea<P> a = area;
  const F f = fn;
  const int32_t w = a.w;
  for (int32_t j = 0; j < a.h; ++j) {
    P* d = a.DstRow(j);
    const P* s = a.SrcRow(j);
    for (int32_t i = 0; i < w; ++i) d[i] = f(d[i], s[i]);
  }
}

template <class P, class F>
QUILVE_INLINE void MaskedRows(const BlitArea<P>& area, const F& fn) {
  const BlitArea<P> a = area;
  const F f = fn;
  const int32_t w = a.w;
  for (int32_t j = 0; j < a.h; ++j) {
    P* d = a.DstRow(j);
    const P* s = a.SrcRow(j);
    const P* m = a.MaskRow(j);
    for (int32_t i = 0; i < w; ++i) d[i] = f(d[i], s[i], m[i]);
  }
}

template <class P, class F>
QUILVE_INLINE void RectRows(const RectArea<P>& area, const F& fn) {
  const RectArea<P> a = area;
  const F f = fn;
  const int32_t x0 = a.r.x0, x1 = a.r.x1;
  for (int32_t y = a.r.y0; y < a.r.y1; ++y) {
    P* row = a.Row(y);
    for (int32_t x = x0; x < x1; ++x) row[x] = f(row[x]);
  }
}

template <class P, class F>
QUILVE_AVX2 void PairRowsAvx2(const BlitArea<P>& a, const F& f) {
  PairRows(a, f);
}
template <class P, class F>
QUILVE_AVX2 void MaskedRowsAvx2(const BlitArea<P>& a, const F& f) {
  MaskedRows(a, f);
}
template <class P, class F>
QUILVE_AVX2 void RectRowsAvx2(const RectArea<P>& a, const F& f) {
  RectRows(a, f);
}
template <class P, class F>
QUILVE_FLAT void PairRowsBase(const BlitArea<P>& a, const F& f) {
  PairRows(a, f);
}
template <class P, class F>
QUILVE_FLAT void MaskedRowsBase(const BlitArea<P>& a, const F& f) {
  MaskedRows(a, f);
}
template <class P, class F>
QUILVE_FLAT void RectRowsBase(const RectArea<P>& a, const F& f) {
  RectRows(a, f);
}

// Per-pair loops; f gets pixels and returns the new destination pixel.
template <class P, class F>
void ForEachPair(const BlitArea<P>& a, F f) {
  if (QUILVE_HAS_AVX2_COPY && CpuHasAvx2())
    PairRowsAvx2(a, f);
  else
    PairRowsBase(a, f);
}

template <class P, class F>
void ForEachMasked(const BlitArea<P>& a, F f) {
  if (QUILVE_HAS_AVX2_COPY && CpuHasAvx2())
    MaskedRowsAvx2(a, f);
  else
    MaskedRowsBase(a, f);
}

template <class P, class F>
void ForEachInRect(const RectArea<P>& a, F f) {
  if (QUILVE_HAS_AVX2_COPY && CpuHasAvx2())
    RectRowsAvx2(a, f);
  else
    RectRowsBase(a, f);
}

// Applies op to each of the three channels of two pixels.
template <class T, class Op>
inline typename T::Pixel Channels(typename T::Pixel d, typename T::Pixel s, Op op) {
  return T::Make(op(T::R(d), T::R(s)), op(T::G(d), T::G(s)), op(T::B(d), T::B(s)));
}
