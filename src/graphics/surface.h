// surface.h: the abstract image of one pixel format owned by a renderer, with
// its fields, the slots every surface kind fills, and the clipping shared by
// the drawing operations.
#pragma once

#include <cstdint>

#include "graphics/device_context.h"
#include "graphics/graphics_error.h"
#include "graphics/pixel_format.h"
#include "graphics/surface_rect.h"

class Renderer;
class HeapPixelStore;
class DibPixelStore;

constexpr uint32_t SURFACE_FLAG_MEMORY = 0x1;
constexpr uint32_t SURFACE_FLAG_DIB = 0x1002;
constexpr uint32_t kSurfaceFlagHasDc = 0x2;         // a device context can be taken
constexpr uint32_t kSurfaceFlagDirty = 0x01000000;  // never set; only cleared

class Surface {
 public:
  explicit Surface(Renderer* renderer) : renderer_(renderer) {}
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  virtual ~Surface() = default;

  // Base behaviour: 20 while no renderer registered the surface, else records
  // the size. Concrete kinds allocate their pixels first.
  virtual int Create(int32_t width, int32_t height);
  // Base behaviour zeroes format, flags, width, pitch, height and last error.
  virtual int Destroy();
  // The pixel block (rows of Pitch() pixels); null sets the last error.
  virtual void* Lock() = 0;
  virtual int Unlock() { return 0; }
  virtual DeviceContext* GetDC() { return nullptr; }
  virtual int ReleaseDC() { return 0; }
  virtual int32_t ByteSize() const = 0;
  virtual int UnsupportedOp() = 0;
  virtual void ClearDirtyBit() { flags_ &= ~kSurfaceFlagDirty; }

  int32_t RendererId() const { return renderer_id_; }
  Renderer* Owner() const { return renderer_; }
  PIXEL_FORMAT PixelFormat() const { return pixel_format_; }
  uint32_t Flags() const { return flags_; }
  int32_t Width() const { return width_; }
  int32_t Pitch() const { return pitch_; }
  int32_t Height() const { return height_; }
  int LastError() const { return last_error_; }

  // Written by the renderer when it registers the surface.
  void SetRendererId(int32_t id) { renderer_id_ = id; }

  // Clamps the rectangle to this surface in place; x1 < x0 stays as it is
  // and simply gives empty loops.
  void ClampRect(SurfaceRect* rect) const;
  // The rectangle clamped to this surface, or the whole surface for null.
  SurfaceRect GetClipRect(const SurfaceRect* rect) const;
  // The rectangle unclamped, or the whole source for null.
  static SurfaceRect GetSourceRect(const SurfaceRect* rect, const Surface& source);
  // Clips a blit of rect of source to destination point (x, y) on this
  // surface. Afterwards destination (x + i, y + j) pairs with source
  // (rect.x0 + i, rect.y0 + j) for 0 <= i < rect.x1 - rect.x0 and
  // 0 <= j < rect.y1 - rect.y0, all inside both surfaces. An axis that clips
  // to nothing comes out at 0 with a length of 0 (or -1 when it went
  // negative), so callers can still tell the two apart without overflow.
  void ClipBlit(int32_t* x, int32_t* y, const Surface& source, SurfaceRect* rect) const;
  // The same with a mask point (mx, my) travelling with the source rectangle.
  void ClipBlitMasked(int32_t* x, int32_t* y, const Surface& source, SurfaceRect* rect,
                      const Surface& mask, int32_t* mx, int32_t* my) const;

 protected:
  // Create and Destroy of the concrete kinds, shared by the plain and the
  // drawable trees: heap blocks have pitch = width, DIB sections a pitch
  // rounded up to a multiple of 8 pixels.
  int CreateHeapPixels(HeapPixelStore& store, PIXEL_FORMAT format, int32_t width, int32_t height);
  int CreateDibPixels(DibPixelStore& store, PIXEL_FORMAT format, int32_t width, int32_t height);
  int DestroyHeapPixels(HeapPixelStore& store);
  int DestroyDibPixels(DibPixelStore& store);
  // The pointer itself, or null with last error 26.
  void* LockPixels(void* bits);

  int32_t renderer_id_ = -1;
  Renderer* renderer_ = nullptr;
  PIXEL_FORMAT pixel_format_ = 0;
  uint32_t flags_ = 0;
  int32_t width_ = 0;
  int32_t pitch_ = 0;
  int32_t height_ = 0;
  int last_error_ = 0;
};

// Width rounded up to a multiple of 8 pixels, the pitch of DIB-kind surfaces.
constexpr int32_t DibPitch(int32_t width) { return (width + 7) & ~7; }
