// renderer.h: the display device. It creates and owns every surface, keeps the
// window-sized primary surface and presents it, or a rectangle of it, to the
// main window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/graphics_error.h"
#include "graphics/pixel_format.h"
#include "graphics/surface_rect.h"
#include "platform/window.h"

class Surface;
class DrawSurface;

// Only the size, width, height, bits and window are read.
struct RendererDesc {
  uint32_t size;
  uint32_t reserved0;
  uint32_t reserved1;
  int32_t width;
  int32_t height;
  int32_t bits;  // 16 asks Renderer16 for RGB555; Renderer32 ignores it
  platform::WindowHandle window;
};

constexpr uint32_t kRendererDescSize = 28;

// What CreateSurface and CreateDrawSurface make: heap pixels, or a DIB
// section with a device context (text, presenting). Other values make nothing.
using SurfaceKind = int32_t;
constexpr SurfaceKind SURFACE_KIND_HEAP = 0;
constexpr SurfaceKind SURFACE_KIND_DIB = 1;
constexpr SurfaceKind SURFACE_KIND_DIB_ALT = 2;

constexpr int32_t kSurfaceListFirst = 30;
constexpr int32_t kSurfaceListStep = 10;

constexpr int32_t PRESENT_MODE_16 = 16;  // the primary goes to the window as it is
constexpr int32_t PRESENT_MODE_32 = 32;  // converted to 32 bits first (Renderer16)

class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  // Deletes whatever is still registered.
  virtual ~Renderer();

  virtual StreamError Init(const RendererDesc* desc) = 0;
  virtual StreamError Shutdown() = 0;
  virtual const RendererDesc* GetDesc() const { return &desc_; }
  virtual PIXEL_FORMAT GetPixelFormat() const { return pixel_format_; }
  // A new registered surface without pixels (call Surface::Create), or null.
  virtual Surface* CreateSurface(SurfaceKind kind) = 0;
  virtual DrawSurface* CreateDrawSurface(SurfaceKind kind) = 0;
  // Deletes a registered surface: 25 when it is not registered here, 4 for null.
  virtual StreamError DestroySurface(Surface* surface);
  virtual StreamError DestroyAllSurfaces();
  virtual DrawSurface* GetPrimarySurface() const { return primary_; }
  // Copies the rectangle of the primary surface (null: all of it) to the window.
  virtual StreamError Present(const SurfaceRect* rect) = 0;
  virtual StreamError PresentAll() { return Present(nullptr); }
  virtual StreamError OnPaint() = 0;

  int32_t Id() const { return id_; }
  int32_t SurfaceCount() const { return count_; }
  int32_t SurfaceCapacity() const { return capacity_; }
  bool HasWindowDc() const { return window_dc_; }

 protected:
  StreamError AddSurface(Surface* surface);
  StreamError GrowSurfaceList();
  // Registers a freshly made surface; deletes it and gives false when that fails.
  bool Register(Surface* surface);
  // Init's shared steps: the descriptor check and copy, the window context.
  StreamError AcceptDesc(const RendererDesc* desc);
  // Shutdown's and the destructor's release of the window context.
  void ReleaseWindowDc();
  // The window rectangle a Present covers: the caller's rectangle clamped to
  // the descriptor area, or all of it.
  SurfaceRect PresentArea(const SurfaceRect* rect) const;
  // Shows the rectangle (null: all) of the primary's own pixels: 23 without a
  // window context, a primary or its device context, or when the window
  // refuses the picture.
  StreamError PresentPrimary(const SurfaceRect* rect, int32_t bits);
  // Shows the rectangle (null: all) of a buffer; the window clamps it.
  StreamError PresentBuffer(const void* pixels, int32_t width, int32_t height, int32_t pitch,
                            int32_t bits, const SurfaceRect* rect);

  bool window_dc_ = false;
  int32_t id_ = 0;
  DrawSurface* primary_ = nullptr;
  PIXEL_FORMAT pixel_format_ = 0;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  // The registered surfaces, each owned here; a null entry is free. Empty until
  // the first registration and again after DestroyAllSurfaces.
  std::vector<std::unique_ptr<Surface>> list_;
  RendererDesc desc_{};
};
