// draw_surface.h: a surface that can be drawn onto: the 35 drawing operations
// (fills, colour and filters on one surface; blits and blends from a source).
// Colour, key and alpha arguments are COLORREF values 0x00BBGGRR; every
// operation returns a StreamError.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

class DrawSurface : public Surface {
 public:
  using Surface::Surface;

  // No pixels of its own: last error 7.
  void* Lock() override;
  int32_t ByteSize() const override { return 0; }
  int UnsupportedOp() override { return 0; }

  virtual DeviceContext* GetHdc() = 0;  // the DIB kinds' context, else null
  virtual void ReleaseHdc() = 0;

  // Fills, colour and filters on a rectangle of this surface (null: all of it).
  virtual int Fill(uint32_t colour, const SurfaceRect* rect) = 0;
  virtual int FrameRect(uint32_t colour, const SurfaceRect* rect) = 0;
  virtual int AddColor(uint32_t colour, const SurfaceRect* rect) = 0;
  virtual int SubColor(uint32_t colour, const SurfaceRect* rect) = 0;
  virtual int ScreenColor(uint32_t colour, const SurfaceRect* rect) = 0;
  virtual int MulColor(uint32_t colour, const SurfaceRect* rect) = 0;
  virtual int GreyAverage(const SurfaceRect* rect) = 0;
  virtual int GreyWeighted(const SurfaceRect* rect) = 0;
  virtual int Mosaic(int32_t block, const SurfaceRect* rect, int32_t step, int32_t origin_x,
                     int32_t origin_y) = 0;
  virtual int Blur(int32_t radius, Surface* source, const SurfaceRect* rect, int32_t step) = 0;
  virtual int Sepia(const SurfaceRect* rect);
  // This surface rotated by angle radians about its centre into dest.
  virtual int Rotate(Surface* dest, float angle, int32_t unused);

  // Blits of rect of source (null: all of it) to (x, y) on this surface.
  virtual int Blt(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect) = 0;
  virtual int BltKey(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                     uint32_t key) = 0;
  virtual int BltKeyCheck(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                          uint32_t key) = 0;
  virtual int BltKeyAlpha(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                          uint32_t key, uint32_t alpha) = 0;
  virtual int BltCheck(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect) = 0;
  virtual int BltDissolveRange(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                               int32_t first_level, int32_t end_level) = 0;
  virtual int BltDissolve(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                          int32_t level) = 0;
  virtual int BltAdd(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect) = 0;
  virtual int BltSub(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect) = 0;
  virtual int BltMul(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect) = 0;
  virtual int BltAlphaLevel(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                            int32_t level) = 0;
  virtual int BltAlpha(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                       uint32_t alpha) = 0;
  virtual int BltHalf(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect) = 0;
  // Masked blits: mask pixel (mx + i, my + j) drives destination (x + i, y + j).
  virtual int BltMasked(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                        Surface* mask, int32_t mx, int32_t my) = 0;
  virtual int BltMaskedScaled(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                              Surface* mask, int32_t mx, int32_t my, float factor) = 0;
  virtual int BltMaskedMul(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                           Surface* mask, int32_t mx, int32_t my) = 0;
  virtual int BltMaskedMulBlend(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                                Surface* mask, int32_t mx, int32_t my) = 0;
  virtual int BltMaskValue(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                           Surface* mask, int32_t mx, int32_t my, int32_t value) = 0;
  virtual int BltDodge(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect);
  virtual int BltDodgeKey(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                          uint32_t key);
  // Changes this surface only: the area at (x, y) of rect's width and height.
  virtual int DodgeColor(int32_t x, int32_t y, uint32_t colour, const SurfaceRect* rect);
  virtual int BltMaskedMulDodge(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                                Surface* mask, int32_t mx, int32_t my);
  virtual int BltMaskedOverlay(int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
                               Surface* mask, int32_t mx, int32_t my);
};
