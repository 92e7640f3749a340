// surface_rect.h: a rectangle of a surface; x1 and y1 are exclusive.
#pragma once

#include <cstdint>

struct SurfaceRect {
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;

  friend bool operator==(const SurfaceRect&, const SurfaceRect&) = default;
};
