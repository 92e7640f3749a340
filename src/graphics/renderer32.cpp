// renderer32.cpp: 0x00RRGGBB surfaces, presented as they are.
#include "graphics/renderer32.h"

#include <new>

#include "graphics/dib_surface32.h"
#include "graphics/draw_surface.h"
#include "graphics/draw_surface_kinds.h"
#include "graphics/mem_surface32.h"
#include "platform/window.h"

// Runs a display whose 32-bit primary surface needs no conversion on its way to the window. Init
// accepts the descriptor, then creates and registers the primary at that size; Present and OnPaint
// show it until Shutdown. The base class owns every surface, so primary_ is just a borrowed
// pointer into its list.
StreamError Renderer32::Init(const RendererDesc* desc) {
  if (const StreamError err = AcceptDesc(desc); err != kStreamOk) return err;
  pixel_format_ = PIXEL_FORMAT_XRGB32;
  present_mode_ = PRESENT_MODE_32;
  primary_ = CreateDrawSurface(SURFACE_KIND_DIB);
  if (!primary_) return kStreamNoPrimary;
  return primary_->Create(desc_.width, desc_.height);
}

StreamError Renderer32::Shutdown() {
  // With no primary this returns an error code that is ignored, so Shutdown can follow a failed
  // Init or be repeated.
  DestroySurface(primary_);
  primary_ = nullptr;
  DestroyAllSurfaces();
  ReleaseWindowDc();
  desc_ = {};
  return kStreamOk;
}

Surface* Renderer32::CreateSurface(SurfaceKind kind) {
  Surface* surface = nullptr;
  if (kind == SURFACE_KIND_HEAP)
    surface = new (std::nothrow) MemSurface32(this);
  else if (kind == SURFACE_KIND_DIB || kind == SURFACE_KIND_DIB_ALT)
    surface = new (std::nothrow) DibSurface32(this);
  return Register(surface) ? surface : nullptr;
}

DrawSurface* Renderer32::CreateDrawSurface(SurfaceKind kind) {
  DrawSurface* surface = NewDrawSurface32(this, kind);
  return Register(surface) ? surface : nullptr;
}

StreamError Renderer32::Present(const SurfaceRect* rect) {
  if (!window_dc_) return kStreamNoDc;
  return PresentPrimary(rect, 32);
}

StreamError Renderer32::OnPaint() {
  const platform::Rect paint = platform::BeginPaint(desc_.window);
  const SurfaceRect rect{paint.left, paint.top, paint.right, paint.bottom};
  // The result is held back so that EndPaint matches BeginPaint even when presenting fails.
  const StreamError result = Present(&rect);
  platform::EndPaint(desc_.window);
  return result;
}
