// draw_ops.h: the 35 drawing operations written once over a pixel format
// (pixel_traits.h); Surface16 and Surface32 forward their slots here.
// Instantiated for Rgb555Traits and Xrgb32Traits only.
#pragma once

#include <cstdint>

#include "graphics/draw_surface.h"
#include "graphics/pixel_traits.h"

// Fills, colour and filters on one surface (draw_ops_colour.cpp).
template <class T>
struct ColourOps {
  static int Fill(DrawSurface& self, uint32_t colour, const SurfaceRect* rect);
  static int FrameRect(DrawSurface& self, uint32_t colour, const SurfaceRect* rect);
  static int AddColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect);
  static int SubColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect);
  static int ScreenColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect);
  static int MulColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect);
  static int GreyAverage(DrawSurface& self, const SurfaceRect* rect);
  static int GreyWeighted(DrawSurface& self, const SurfaceRect* rect);
  static int Sepia(DrawSurface& self, const SurfaceRect* rect);
};

// Filters over neighbourhoods and rotation (draw_ops_filter.cpp).
template <class T>
struct FilterOps {
  static int Mosaic(DrawSurface& self, int32_t block, const SurfaceRect* rect, int32_t step,
                    int32_t origin_x, int32_t origin_y);
  static int Blur(DrawSurface& self, int32_t radius, Surface* source, const SurfaceRect* rect,
                  int32_t step);
  static int Rotate(DrawSurface& self, Surface* dest, float angle);
};

// Copies and blends from a source (draw_ops_blit.cpp).
template <class T>
struct BlitOps {
  using S = Surface;
  using R = SurfaceRect;
  static int Blt(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltKey(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                    uint32_t key);
  static int BltKeyCheck(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                         uint32_t key);
  static int BltKeyAlpha(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                         uint32_t key, uint32_t alpha);
  static int BltCheck(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltDissolveRange(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                              int32_t first_level, int32_t end_level);
  static int BltDissolve(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                         int32_t level);
  static int BltAdd(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltSub(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltMul(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltAlphaLevel(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                           int32_t level);
  static int BltAlpha(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                      uint32_t alpha);
  static int BltHalf(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltDodge(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect);
  static int BltDodgeKey(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                         uint32_t key);
  static int DodgeColor(DrawSurface& self, int32_t x, int32_t y, uint32_t colour, const R* rect);
};

// Blends driven by a mask surface (draw_ops_masked.cpp).
template <class T>
struct MaskedOps {
  using S = Surface;
  using R = SurfaceRect;
  static int BltMasked(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect, S* mask,
                       int32_t mx, int32_t my);
  static int BltMaskedScaled(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                             S* mask, int32_t mx, int32_t my, float factor);
  static int BltMaskedMul(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                          S* mask, int32_t mx, int32_t my);
  static int BltMaskedMulBlend(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                               S* mask, int32_t mx, int32_t my);
  static int BltMaskValue(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                          S* mask, int32_t mx, int32_t my, int32_t value);
  static int BltMaskedMulDodge(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                               S* mask, int32_t mx, int32_t my);
  static int BltMaskedOverlay(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                              S* mask, int32_t mx, int32_t my);
};

// Makes the drawing loops use their baseline copy even where the processor
// offers a wider one, so that tests can check both copies give one picture.
inline bool& DrawLoopsBaselineOnly() {
  static bool only = false;
  return only;
}

// The 16-level dissolve pattern: level L copies area rows j = row[L] (mod 4)
// and columns i = col[L] (mod 4).
constexpr int32_t kDissolveLevels = 16;
constexpr uint8_t kDissolveRow[kDissolveLevels] = {1, 3, 3, 1, 0, 2, 2, 0, 0, 2, 2, 0, 1, 3, 3, 1};
constexpr uint8_t kDissolveCol[kDissolveLevels] = {1, 3, 1, 3, 0, 2, 0, 2, 1, 3, 1, 3, 0, 2, 0, 2};

// Colour dodge of a channel c by k, min(255, trunc((c + 1) / (256 - k) * 255)).
// A single-precision quotient of the exact integers truncates to the same
// value as the extended-precision one for every c and k, and vectorises.
inline uint32_t Dodge(uint32_t c, uint32_t k) {
  const float q = static_cast<float>(static_cast<int32_t>((c + 1u) * 255u)) /
                  static_cast<float>(static_cast<int32_t>(256u - k));
  const int32_t t = static_cast<int32_t>(q);  // at most 65280
  return static_cast<uint32_t>(t > 255 ? 255 : t);
}

// d where keep holds, else v, by masks: a select the compiler could turn
// back into a branch would leave a division inside control flow, which stops
// vectorisation.
inline uint32_t SelectByMask(bool keep, uint32_t d, uint32_t v) {
  const uint32_t mask = 0u - static_cast<uint32_t>(keep);
  return (d & mask) | (v & ~mask);
}

// The overlay of a source level t (0..254) over a destination red channel
// (0..255), in double precision; both sides are computed so that loops over
// it vectorise.
inline uint32_t OverlayChannel(uint32_t t_level, uint32_t c) {
  const double t = t_level / 255.0;
  const double o = c / 255.0;
  const uint32_t light = 255u - static_cast<uint32_t>((1.0 - t) * (1.0 - o) * 2.0 * 255.0);
  const uint32_t dark = static_cast<uint32_t>(t * o * 2.0 * 255.0);
  return c >= 128 ? light : dark;
}
