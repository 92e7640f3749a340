// draw_surface_kinds.h: construction of the concrete drawable surfaces, the
// one place that names them for the renderers.
#pragma once

#include "graphics/renderer.h"

class DrawSurface;

// Heap kind for 0, DIB kind for 1 and 2, null for other kinds or when out of
// memory. The surface is not registered yet.
DrawSurface* NewDrawSurface16(Renderer* owner, SurfaceKind kind);
DrawSurface* NewDrawSurface32(Renderer* owner, SurfaceKind kind);
