// draw_surface.cpp: the defaults of the abstract drawable surface.
#include "graphics/draw_surface.h"

// Supplies fallbacks that touch no pixels: locking yields null and leaves its reason in
// last_error_, while the drawing operations that a subclass need not override ignore their
// arguments and return 0.
void* DrawSurface::Lock() {
  last_error_ = kStreamNotApplicable;
  return nullptr;
}

int DrawSurface::Sepia(const SurfaceRect*) { return 0; }
int DrawSurface::Rotate(Surface*, float, int32_t) { return 0; }
int DrawSurface::BltDodge(int32_t, int32_t, Surface*, const SurfaceRect*) { return 0; }
int DrawSurface::BltDodgeKey(int32_t, int32_t, Surface*, const SurfaceRect*, uint32_t) { return 0; }
int DrawSurface::DodgeColor(int32_t, int32_t, uint32_t, const SurfaceRect*) { return 0; }
// A null source or mask also gives 0 here, since neither pointer is looked at.
int DrawSurface::BltMaskedMulDodge(int32_t, int32_t, Surface*, const SurfaceRect*, Surface*,
                                   int32_t, int32_t) {
  return 0;
}
int DrawSurface::BltMaskedOverlay(int32_t, int32_t, Surface*, const SurfaceRect*, Surface*, int32_t,
                                  int32_t) {
  return 0;
}
