// surface32.h: the abstract drawable 0x00RRGGBB surface.
#pragma once

#include "graphics/format_draw_surface.h"
#include "graphics/pixel_traits.h"

class Surface32 : public FormatDrawSurface<Xrgb32Traits> {
 public:
  using FormatDrawSurface<Xrgb32Traits>::FormatDrawSurface;
};
