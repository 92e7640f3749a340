// effect_temp_surface.cpp: a temporary surface made and destroyed through the renderer.
#include "graphics/effect_temp_surface.h"

#include "graphics/renderer.h"

// Makes a heap surface through the renderer and gives it back on destruction; a null renderer or a
// failed step leaves the pointer null, so callers test the object before using it.
EffectTempSurface::EffectTempSurface(Renderer* renderer, DrawSurface& like, bool copy)
    : renderer_(renderer) {
  if (!renderer_) return;
  surface_ = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
  if (!surface_) return;
  if (surface_->Create(like.Width(), like.Height()) != 0) {
    renderer_->DestroySurface(surface_);
    // Nulled so that the destructor does not destroy it again.
    surface_ = nullptr;
    return;
  }
  if (copy) surface_->Blt(0, 0, &like, nullptr);
}

EffectTempSurface::~EffectTempSurface() {
  if (surface_) renderer_->DestroySurface(surface_);
}
