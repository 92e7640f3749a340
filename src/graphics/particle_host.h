// particle_host.h: ParticleHost, what the weather asks of the rest of the
// game besides the shared picture services: where the message window lies.
#pragma once

#include "graphics/game_picture_host.h"
#include "graphics/surface_rect.h"

class ParticleHost : public GamePictureHost {
 public:
  // The part of the screen the message window draws into.
  virtual SurfaceRect MessageArea() = 0;
};
