// format_draw_surface.h: the 35 drawing slots of one pixel format, forwarded
// to the operations written once over the format's traits; Surface16 and
// Surface32 are its two instances.
#pragma once

#include <cstdint>

#include "graphics/draw_ops.h"
#include "graphics/draw_surface.h"

// Binds the virtual drawing interface to one pixel format: a caller holding a DrawSurface makes
// one virtual call, and T then selects the matching code at compile time. Each override passes
// this surface first, keeps the order of its arguments and returns the operation's result
// untouched. Whole-area colour changes go to ColourOps, neighbourhood and geometry work to
// FilterOps, copies and blends to BlitOps, and anything taking a mask surface to MaskedOps. No
// state is added to the base class, whose constructors are inherited as they are.
template <class T>
class FormatDrawSurface : public DrawSurface {
 public:
  using DrawSurface::DrawSurface;
  using S = Surface;
  using R = SurfaceRect;

  // The colour is handed on as it came, with no conversion here, so its meaning is settled by
  // ColourOps for this format. The same holds for the other colour arguments below.
  int Fill(uint32_t colour, const R* rect) override {
    return ColourOps<T>::Fill(*this, colour, rect);
  }
  int FrameRect(uint32_t colour, const R* rect) override {
    return ColourOps<T>::FrameRect(*this, colour, rect);
  }
  int AddColor(uint32_t colour, const R* rect) override {
    return ColourOps<T>::AddColor(*this, colour, rect);
  }
  int SubColor(uint32_t colour, const R* rect) override {
    return ColourOps<T>::SubColor(*this, colour, rect);
  }
  int ScreenColor(uint32_t colour, const R* rect) override {
    return ColourOps<T>::ScreenColor(*this, colour, rect);
  }
  int MulColor(uint32_t colour, const R* rect) override {
    return ColourOps<T>::MulColor(*this, colour, rect);
  }
  int GreyAverage(const R* rect) override { return ColourOps<T>::GreyAverage(*this, rect); }
  int GreyWeighted(const R* rect) override { return ColourOps<T>::GreyWeighted(*this, rect); }
  // All the integers have the same type, so two swapped in the forward would still compile; keep
  // the order equal to that of FilterOps.
  int Mosaic(int32_t block, const R* rect, int32_t step, int32_t ox, int32_t oy) override {
    return FilterOps<T>::Mosaic(*this, block, rect, step, ox, oy);
  }
  // The radius stands before the source here, unlike the blits, where the position and source
  // lead.
  int Blur(int32_t radius, S* source, const R* rect, int32_t step) override {
    return FilterOps<T>::Blur(*this, radius, source, rect, step);
  }
  int Sepia(const R* rect) override { return ColourOps<T>::Sepia(*this, rect); }
  // This surface is passed ahead of dest, the reverse of the blits, where the surface called on
  // receives the pixels. The last parameter is unnamed and not forwarded, so its value has no
  // effect; it stays because the override must match the base signature.
  int Rotate(S* dest, float angle, int32_t) override {
    return FilterOps<T>::Rotate(*this, dest, angle);
  }

  // The rectangle is in source coordinates and x, y is where its corner lands here. EffectRun
  // passes a null rectangle to copy the whole screen into its work surface. The source is typed
  // only as a Surface, so the compiler does not check that its format matches T.
  int Blt(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::Blt(*this, x, y, source, rect);
  }
  int BltKey(int32_t x, int32_t y, S* source, const R* rect, uint32_t key) override {
    return BlitOps<T>::BltKey(*this, x, y, source, rect, key);
  }
  int BltKeyCheck(int32_t x, int32_t y, S* source, const R* rect, uint32_t key) override {
    return BlitOps<T>::BltKeyCheck(*this, x, y, source, rect, key);
  }
  // The key comes before the alpha, and both are uint32_t, so a swapped pair would compile without
  // a warning.
  int BltKeyAlpha(int32_t x, int32_t y, S* source, const R* rect, uint32_t key,
                  uint32_t alpha) override {
    return BlitOps<T>::BltKeyAlpha(*this, x, y, source, rect, key, alpha);
  }
  int BltCheck(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::BltCheck(*this, x, y, source, rect);
  }
  // Takes two bounds where BltDissolve takes a single level; they are separate operations in
  // BlitOps, and neither is built from the other here.
  int BltDissolveRange(int32_t x, int32_t y, S* source, const R* rect, int32_t first,
                       int32_t end) override {
    return BlitOps<T>::BltDissolveRange(*this, x, y, source, rect, first, end);
  }
  int BltDissolve(int32_t x, int32_t y, S* source, const R* rect, int32_t level) override {
    return BlitOps<T>::BltDissolve(*this, x, y, source, rect, level);
  }
  int BltAdd(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::BltAdd(*this, x, y, source, rect);
  }
  int BltSub(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::BltSub(*this, x, y, source, rect);
  }
  int BltMul(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::BltMul(*this, x, y, source, rect);
  }
  // The level is signed, while BltAlpha takes an unsigned alpha and goes to a different operation.
  // The band fades cap their level at 255 before calling: with weight 16, level 2 gives 32 and
  // level 16 would give 256, so 255 is passed.
  int BltAlphaLevel(int32_t x, int32_t y, S* source, const R* rect, int32_t level) override {
    return BlitOps<T>::BltAlphaLevel(*this, x, y, source, rect, level);
  }
  int BltAlpha(int32_t x, int32_t y, S* source, const R* rect, uint32_t alpha) override {
    return BlitOps<T>::BltAlpha(*this, x, y, source, rect, alpha);
  }
  int BltHalf(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::BltHalf(*this, x, y, source, rect);
  }
  // The masked calls involve three surfaces: this one, the source and the mask. Source and mask
  // have the same pointer type, so only their order tells them apart.
  int BltMasked(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx,
                int32_t my) override {
    return MaskedOps<T>::BltMasked(*this, x, y, source, rect, mask, mx, my);
  }
  int BltMaskedScaled(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx,
                      int32_t my, float factor) override {
    return MaskedOps<T>::BltMaskedScaled(*this, x, y, source, rect, mask, mx, my, factor);
  }
  int BltMaskedMul(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx,
                   int32_t my) override {
    return MaskedOps<T>::BltMaskedMul(*this, x, y, source, rect, mask, mx, my);
  }
  int BltMaskedMulBlend(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx,
                        int32_t my) override {
    return MaskedOps<T>::BltMaskedMulBlend(*this, x, y, source, rect, mask, mx, my);
  }
  // The value follows the mask arguments as a fourth trailing integer, and must stay last to match
  // MaskedOps.
  int BltMaskValue(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx, int32_t my,
                   int32_t value) override {
    return MaskedOps<T>::BltMaskValue(*this, x, y, source, rect, mask, mx, my, value);
  }
  int BltDodge(int32_t x, int32_t y, S* source, const R* rect) override {
    return BlitOps<T>::BltDodge(*this, x, y, source, rect);
  }
  int BltDodgeKey(int32_t x, int32_t y, S* source, const R* rect, uint32_t key) override {
    return BlitOps<T>::BltDodgeKey(*this, x, y, source, rect, key);
  }
  // The one dodge without a source surface: a colour takes its place in the argument list, yet it
  // still goes to BlitOps, not ColourOps.
  int DodgeColor(int32_t x, int32_t y, uint32_t colour, const R* rect) override {
    return BlitOps<T>::DodgeColor(*this, x, y, colour, rect);
  }
  int BltMaskedMulDodge(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx,
                        int32_t my) override {
    return MaskedOps<T>::BltMaskedMulDodge(*this, x, y, source, rect, mask, mx, my);
  }
  int BltMaskedOverlay(int32_t x, int32_t y, S* source, const R* rect, S* mask, int32_t mx,
                       int32_t my) override {
    return MaskedOps<T>::BltMaskedOverlay(*this, x, y, source, rect, mask, mx, my);
  }
};
