// screen_surface.cpp: a screen's surface through the application's renderer.
#include "screens/screen_surface.h"

#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"
#include "text/text_layout.h"

// Ties a screen's surface to the renderer that made it by comparing the stored owner with the
// application's current one. A surface whose renderer was replaced is forgotten, not destroyed,
// and Ensure then makes a new one.
bool ScreenSurface::Ensure(SurfaceKind kind) {
  // A surface made by a renderer that is gone went with it.
  if (surface_ && owner_ != g_app.renderer()) surface_ = nullptr;
  if (surface_) return true;
  Renderer* renderer = g_app.renderer();
  if (!renderer) return false;
  surface_ = renderer->CreateDrawSurface(kind);
  owner_ = renderer;
  return surface_ != nullptr;
}

bool ScreenSurface::EnsureSized(SurfaceKind kind, int width, int height) {
  if (!Ensure(kind)) return false;
  if (surface_->Width() == width && surface_->Height() == height) return true;
  // The surface object is kept; only its pixels are made again in the new size.
  surface_->Destroy();
  return surface_->Create(width, height) == 0;
}

void ScreenSurface::Release() {
  if (surface_ && owner_ && owner_ == g_app.renderer()) owner_->DestroySurface(surface_);
  surface_ = nullptr;
  owner_ = nullptr;
}

// Giving up the layout with release() skips its destructor, which is why a fresh one replaces it.
void ReleaseScreenLayout(std::unique_ptr<TextLayout>* layout, Renderer** owner) {
  if (*owner && *owner != g_app.renderer()) {
    (void)layout->release();
    *layout = std::make_unique<TextLayout>();
  } else {
    (*layout)->Release();
  }
  *owner = nullptr;
}
