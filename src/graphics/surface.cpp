// surface.cpp: the surface fields, pixel creation shared by the concrete
// kinds, and blit clipping.
#include "graphics/surface.h"

#include <algorithm>
#include <limits>

#include "graphics/dib_pixel_store.h"
#include "graphics/heap_pixel_store.h"
#include "graphics/renderer.h"

int Surface::Create(int32_t width, int32_t height) {
  if (renderer_id_ == -1) return kStreamNoRenderer;
  width_ = width;
  height_ = height;
  return 0;
}

int Surface::Destroy() {
  pixel_format_ = 0;
  flags_ = 0;
  width_ = 0;
  pitch_ = 0;
  height_ = 0;
  last_error_ = 0;
  return 0;
}

int Surface::CreateHeapPixels(HeapPixelStore& store, PIXEL_FORMAT format, int32_t width,
                              int32_t height) {
  if (renderer_id_ == -1) return kStreamNoRenderer;
  // The old pixels go first; a failure leaves the surface without any.
  Surface::Destroy();
  if (const int err = store.Alloc(format, width, height); err != 0) return err;
  Surface::Create(width, height);
  flags_ = SURFACE_FLAG_MEMORY;
  pixel_format_ = format;
  pitch_ = width;
  return 0;
}

int Surface::CreateDibPixels(DibPixelStore& store, PIXEL_FORMAT format, int32_t width,
                             int32_t height) {
  if (renderer_id_ == -1) return kStreamNoRenderer;
  if (!renderer_ || !renderer_->GetDesc()) return kStreamWindowDc;
  Surface::Destroy();
  if (width < 0 || width > kMaxSurfaceSide) {
    store.Destroy();
    return kStreamOutOfRange;
  }
  const int32_t pitch = DibPitch(width);
  if (const int err = store.Create(format, pitch, height); err != 0) return err;
  Surface::Create(width, height);
  flags_ = SURFACE_FLAG_DIB;
  pixel_format_ = format;
  pitch_ = pitch;
  return 0;
}

int Surface::DestroyHeapPixels(HeapPixelStore& store) {
  store.Free();
  return Surface::Destroy();
}

int Surface::DestroyDibPixels(DibPixelStore& store) {
  store.Destroy();
  return Surface::Destroy();
}

void* Surface::LockPixels(void* bits) {
  if (!bits) last_error_ = kStreamNoPixels;
  return bits;
}

void Surface::ClampRect(SurfaceRect* rect) const {
  if (!rect) return;
  rect->x0 = std::max(rect->x0, 0);
  rect->y0 = std::max(rect->y0, 0);
  rect->x1 = std::min(rect->x1, width_);
  rect->y1 = std::min(rect->y1, height_);
}

SurfaceRect Surface::GetClipRect(const SurfaceRect* rect) const {
  if (!rect) return {0, 0, width_, height_};
  SurfaceRect r = *rect;
  ClampRect(&r);
  return r;
}

SurfaceRect Surface::GetSourceRect(const SurfaceRect* rect, const Surface& source) {
  if (!rect) return {0, 0, source.width_, source.height_};
  return *rect;
}

namespace {

// One axis of a blit, in 64 bits so that script-sized values cannot overflow.
struct Axis {
  int64_t dst;   // destination coordinate
  int64_t r0;    // source range start
  int64_t r1;    // source range end (exclusive)
  int64_t mask;  // mask coordinate (unused without a mask)
};

void ClipToDestination(Axis& a, int64_t dst_size, bool masked) {
  if (a.dst < 0) {
    a.r0 -= a.dst;
    if (masked) a.mask -= a.dst;
    a.dst = 0;
  }
  if (a.dst + (a.r1 - a.r0) > dst_size) a.r1 = a.r0 + dst_size - a.dst;
}

void ClipToSource(Axis& a, int64_t src_size, bool masked) {
  if (a.r0 < 0) {
    a.dst -= a.r0;
    if (masked) a.mask -= a.r0;
    a.r0 = 0;
  }
  a.r1 = std::min(a.r1, src_size);
}

void ClipToMask(Axis& a, int64_t mask_size) {
  if (a.mask < 0) {
    a.r0 -= a.mask;
    a.dst -= a.mask;
    a.mask = 0;
  }
  if (a.mask + (a.r1 - a.r0) > mask_size) a.r1 = a.r0 + mask_size - a.mask;
}

int32_t Narrow(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Writes one axis back. A non-empty axis lies inside every surface and fits
// 32 bits; an empty one is reduced to a length of 0 or -1 at the origin so
// that callers can still tell "negative" from "zero" without overflow.
void Store(const Axis& a, int32_t* dst, int32_t* r0, int32_t* r1, int32_t* mask) {
  const int64_t length = a.r1 - a.r0;
  if (length > 0) {
    *dst = Narrow(a.dst);
    *r0 = Narrow(a.r0);
    *r1 = Narrow(a.r1);
    if (mask) *mask = Narrow(a.mask);
    return;
  }
  *dst = 0;
  *r0 = 0;
  *r1 = length < 0 ? -1 : 0;
  if (mask) *mask = 0;
}

}  // namespace

void Surface::ClipBlit(int32_t* x, int32_t* y, const Surface& source, SurfaceRect* rect) const {
  Axis ay{*y, rect->y0, rect->y1, 0};
  Axis ax{*x, rect->x0, rect->x1, 0};
  ClipToDestination(ay, height_, false);
  ClipToDestination(ax, width_, false);
  ClipToSource(ay, source.height_, false);
  ClipToSource(ax, source.width_, false);
  Store(ay, y, &rect->y0, &rect->y1, nullptr);
  Store(ax, x, &rect->x0, &rect->x1, nullptr);
}

void Surface::ClipBlitMasked(int32_t* x, int32_t* y, const Surface& source, SurfaceRect* rect,
                             const Surface& mask, int32_t* mx, int32_t* my) const {
  Axis ay{*y, rect->y0, rect->y1, *my};
  Axis ax{*x, rect->x0, rect->x1, *mx};
  ClipToDestination(ay, height_, true);
  ClipToDestination(ax, width_, true);
  ClipToSource(ay, source.height_, true);
  ClipToSource(ax, source.width_, true);
  ClipToMask(ay, mask.height_);
  ClipToMask(ax, mask.width_);
  Store(ay, y, &rect->y0, &rect->y1, my);
  Store(ax, x, &rect->x0, &rect->x1, mx);
}
