// effect_pixels.cpp: the clipped area of the per-pixel effects.
#include "graphics/effect_pixels.h"

// Clips the effect rectangle to screen and source and gives the offset between them: a left edge
// moved from -10 to 0 starts at source column 10, offset 10. An empty result has zero size, so
// loops over it do nothing.
EffectArea ClippedArea(EffectRun& run) {
  int32_t x = run.dx(), y = run.dy();
  SurfaceRect from = run.rect();
  run.screen().ClipBlit(&x, &y, run.source(), &from);
  const int32_t w = from.x1 > from.x0 ? from.x1 - from.x0 : 0;
  const int32_t h = from.y1 > from.y0 ? from.y1 - from.y0 : 0;
  return EffectArea{SurfaceRect{x, y, x + w, y + h}, from.x0 - x, from.y0 - y};
}
