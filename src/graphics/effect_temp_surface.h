// effect_temp_surface.h: EffectTempSurface, a drawable surface of the screen's
// size that an effect keeps for its own duration (a saved copy, blur buffers),
// destroyed through its renderer when the effect is done with it.
#pragma once

#include "graphics/draw_surface.h"

class Renderer;

class EffectTempSurface {
 public:
  // A surface of like's size and format; with copy, holding all of like.
  EffectTempSurface(Renderer* renderer, DrawSurface& like, bool copy);
  EffectTempSurface(const EffectTempSurface&) = delete;
  EffectTempSurface& operator=(const EffectTempSurface&) = delete;
  ~EffectTempSurface();

  // Null when it could not be made or given pixels.
  DrawSurface* get() const { return surface_; }
  explicit operator bool() const { return surface_ != nullptr; }
  DrawSurface* operator->() const { return surface_; }

 private:
  Renderer* renderer_;
  DrawSurface* surface_ = nullptr;
};
