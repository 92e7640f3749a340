// engine_graphics_host.h: EngineGraphicsHost, the face animation's and the
// weather's calls into the running engine, each forwarded to its owner.
#pragma once

#include "graphics/anime_host.h"
#include "graphics/particle_host.h"

// Serves two interfaces with one object, so the face animation and the weather draw on the same
// renderer, screen and picture loading. It has no data members; answers are read from the engine
// at the time of the call.
class EngineGraphicsHost final : public AnimeHost, public ParticleHost {
 public:
  Renderer* PictureRenderer() override;
  DrawSurface* Screen() override;
  int LoadPicture(Surface* surface, const char* name) override;
  void SetWindowTimer(uint32_t id, uint32_t period_ms) override;
  void KillWindowTimer(uint32_t id) override;

  // False when no record matches, with out unchanged; a null out only asks whether one exists.
  bool FindMepachi(const char* name, FaceValues* out) override;
  bool FindKuti(const char* name, FaceValues* out) override;
  bool FindKutiInGroup(const char* name, const char* group, FaceValues* out) override;
  bool FindFullAnime(int index, const char* group, FaceValues* out) override;
  int32_t* MepachiTime() override;
  int PageReady() override;
  int MouthAnimationOn() override;
  int FullAnimationOn() override;
  int PlayFullAnimationOn() override;

  SurfaceRect MessageArea() override;
};
