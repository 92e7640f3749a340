// effect_pixels.h: raw-pixel helpers of the per-pixel effects (46, 47, 48,
// 50): the two formats' weighted mix of a new and an old pixel, and the
// clipped area of the effect rectangle they loop over.
#pragma once

#include <cstdint>

#include "graphics/effect_run.h"

// Weights of the new and the old pixel summing to at most kSteps; the result
// is (new * wn + old * wo) / kSteps per channel, truncated.
struct Xrgb32Mix {
  using Pixel = uint32_t;
  static constexpr uint32_t kSteps = 256;
  static constexpr int kShift = 8;
  static constexpr uint32_t Blend(uint32_t n, uint32_t o, uint32_t wn, uint32_t wo) {
    const uint32_t rb = (((n & 0x00FF00FFu) * wn + (o & 0x00FF00FFu) * wo) >> kShift) & 0x00FF00FFu;
    const uint32_t g = (((n & 0x0000FF00u) * wn + (o & 0x0000FF00u) * wo) >> kShift) & 0x0000FF00u;
    return rb | g;
  }
};

// The three 5-bit channels spread into fields 10 or 11 bits apart, so one
// multiply weighs all of them.
struct Rgb555Mix {
  using Pixel = uint16_t;
  static constexpr uint32_t kSteps = 32;
  static constexpr int kShift = 5;
  static constexpr uint32_t Spread(uint16_t p) { return (p | (uint32_t{p} << 16)) & 0x03E07C1Fu; }
  static constexpr uint16_t Blend(uint16_t n, uint16_t o, uint32_t wn, uint32_t wo) {
    const uint32_t m = ((Spread(n) * wn + Spread(o) * wo) >> kShift) & 0x03E07C1Fu;
    return static_cast<uint16_t>((m | (m >> 16)) & 0x7FFFu);
  }
};

// The screen area of R after clipping to the screen and the source, with the
// source pixel of screen pixel (x, y) at (x + to_source_x, y + to_source_y).
// The work surface has the screen's size, so it shares the screen's coordinates.
struct EffectArea {
  SurfaceRect screen;
  int to_source_x;
  int to_source_y;
};

EffectArea ClippedArea(EffectRun& run);

// Row y of a locked surface.
template <class Pixel>
Pixel* RowOf(void* bits, const Surface& s, int y) {
  return static_cast<Pixel*>(bits) + static_cast<intptr_t>(y) * s.Pitch();
}
