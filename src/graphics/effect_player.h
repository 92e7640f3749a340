// effect_player.h: EffectPlayer, the screen-transition player. For now it
// holds its start-up state only; the transitions themselves come later.
#pragma once

#include <cstdint>

#include "graphics/surface_rect.h"

class DrawSurface;

// ---- Stand-in until the transition player arrives: the parameter record and
// Play as the interpreter calls them. Play shows nothing yet.
constexpr int kEffectNameSize = 260;

// Callers zero the whole record before filling it.
struct EffectParams {
  int32_t p0;
  int32_t p1;
  int32_t p2;
  int32_t p3;
  int32_t p4;
  int32_t p5;
  int32_t p6;
  int32_t p7;
  char name[kEffectNameSize];
};
// ---- End of the stand-in's additions.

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

  // ---- Stand-in (see above).
  int Play(DrawSurface* source, int /*effect*/, const EffectParams* /*params*/, const SurfaceRect* /*source_rect*/,
           const SurfaceRect* /*dest_rect*/) {
    return source ? 1 : 0;
  }
  // ---- End of the stand-in's additions.

 private:
  int initialised_ = 0;
};
