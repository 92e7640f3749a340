// effect_player.h: EffectPlayer, the screen-transition player. For now it
// holds its start-up state only; the transitions themselves come later.
#pragma once

#include "graphics/surface_rect.h"

class DrawSurface;
struct EffectParams;

class EffectPlayer {
 public:
  EffectPlayer() = default;
  EffectPlayer(const EffectPlayer&) = delete;
  EffectPlayer& operator=(const EffectPlayer&) = delete;
  virtual ~EffectPlayer() = default;

  int Init() {
    initialised_ = 1;
    return 1;
  }
  int initialised() const { return initialised_; }

  // ---- Stand-in for the transition the screens play; the transition player
  // replaces it.
  int Play(DrawSurface* /*source*/, int /*effect*/, EffectParams* /*params*/,
           const SurfaceRect* /*source_rect*/, const SurfaceRect* /*dest_rect*/) {
    return 0;
  }
  // ---- End of the stand-in.

 private:
  int initialised_ = 0;
};
