// face_anime_host.h: FaceAnimeHost, what the define table's face-animation
// starts need from the rest of the program: the animation slots, and the
// interpreter's sprite layers and live background. The entry's host forwards
// to the global objects; tests record the calls.
#pragma once

// The slot counts (kMouthSlotCount, kFullFaceSlotCount); the define table
// never passes a number outside them.
#include "graphics/anime_system.h"

class Surface;

// Sprite layers of the interpreter.
inline constexpr int kFaceLayerCount = 20;

class FaceAnimeHost {
 public:
  virtual ~FaceAnimeHost() = default;

  // ---- Face animation (slot numbers already bounded).
  virtual void StopKutiAll() {}
  virtual int StartKuti(int /*slot*/, const char* /*name*/, Surface* /*sheet*/, int /*layer_x*/) {
    return 0;
  }
  virtual int StartGroupKuti(int /*slot*/, const char* /*name*/, Surface* /*sheet*/,
                             int /*layer_x*/, const char* /*group*/) {
    return 0;
  }
  virtual void StopFullAnimeAll() {}
  virtual void StartFullAnime(int /*slot*/, const char* /*name*/, Surface* /*sheet*/,
                              int /*layer_x*/) {}

  // ---- The interpreter's picture (layer 0 to kFaceLayerCount - 1).
  virtual const char* LayerPictureName(int /*layer*/) { return ""; }
  virtual int LayerX(int /*layer*/) { return 0; }
  virtual Surface* LayerPicture(int /*layer*/) { return nullptr; }
  virtual const char* BackgroundName() { return ""; }
  virtual Surface* BackgroundSurface() { return nullptr; }
};
