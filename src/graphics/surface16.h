// surface16.h: the abstract drawable RGB555 surface; its first construction
// builds the 5-bit blend tables for the whole process.
#pragma once

#include "graphics/format_draw_surface.h"
#include "graphics/pixel_traits.h"

class Surface16 : public FormatDrawSurface<Rgb555Traits> {
 public:
  explicit Surface16(Renderer* renderer);
};
