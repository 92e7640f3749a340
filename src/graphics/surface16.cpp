// surface16.cpp: the RGB555 drawable surface.
#include "graphics/surface16.h"

#include "graphics/blend_tables.h"

Surface16::Surface16(Renderer* renderer) : FormatDrawSurface<Rgb555Traits>(renderer) {
  BlendTables::Build();
}
