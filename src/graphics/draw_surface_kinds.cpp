// draw_surface_kinds.cpp: construction of the concrete drawable surfaces.
#include "graphics/draw_surface_kinds.h"

#include <new>

#include "graphics/dib_draw_surface16.h"
#include "graphics/dib_draw_surface32.h"
#include "graphics/mem_draw_surface16.h"
#include "graphics/mem_draw_surface32.h"

namespace {

// Turns a surface kind into a new object of one of two classes passed as template arguments, so
// both pixel widths share one selection rule.
template <class Heap, class Dib>
DrawSurface* NewKind(Renderer* owner, SurfaceKind kind) {
  // The nothrow form makes a failed allocation return null, just as an unknown kind does, so one
  // null check covers both.
  if (kind == SURFACE_KIND_HEAP) return new (std::nothrow) Heap(owner);
  if (kind == SURFACE_KIND_DIB || kind == SURFACE_KIND_DIB_ALT)
    return new (std::nothrow) Dib(owner);
  return nullptr;
}

}  // namespace

DrawSurface* NewDrawSurface16(Renderer* owner, SurfaceKind kind) {
  return NewKind<MemDrawSurface16, DibDrawSurface16>(owner, kind);
}

DrawSurface* NewDrawSurface32(Renderer* owner, SurfaceKind kind) {
  return NewKind<MemDrawSurface32, DibDrawSurface32>(owner, kind);
}
