// draw_surface_kinds.cpp: construction of the concrete drawable surfaces.
#include "graphics/draw_surface_kinds.h"

#include "graphics/draw_surface.h"

DrawSurface* NewDrawSurface16(Renderer*, SurfaceKind) { return nullptr; }

DrawSurface* NewDrawSurface32(Renderer*, SurfaceKind) { return nullptr; }
