// particle_effect.h: ParticleEffect, the weather over the game picture: rain
// streaks of several kinds, snow, falling petals and sparkle lines, drawn over
// a clean copy of the picture that is put back after every frame.
#pragma once

#include <cstdint>

#include "graphics/particle_host.h"

class DrawSurface;
class Surface;

inline constexpr int kParticleCount = 256;

struct SnowFlake {
  float x = 0, y = 0, dx = 0, dy = 0;  // pixels, pixels per update
  int32_t look = 0;                    // 0 or 1: the flake of that row of the sheet
  int32_t active = 0;
};

struct Petal {
  float x = 0, y = 0, dx = 0, dy = 0;
  int32_t frame = 0;
  int32_t small = 0;  // 1: "p_roses", 0: "p_rosel"
  int32_t active = 0;
};

class ParticleEffect {
 public:
  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect&) = delete;
  ParticleEffect& operator=(const ParticleEffect&) = delete;
  virtual ~ParticleEffect() = default;

  // Wired at start-up, before Create; without a host nothing is drawn.
  void SetHost(ParticleHost* host) { host_ = host; }

  int Create();
  void Release();
  // -1 only refreshes the clean picture; any other type starts afresh.
  void Start(int32_t type);
  void Stop();
  // No new particles; the weather stops once the last one has gone.
  void RequestStop() { stop_requested_ = 1; }
  // The mask picture of the masked types; the loader's result.
  int LoadImage(const char* name);
  // Once per game frame while a type is active, in this order, with the
  // screen presented between DrawSprites and Draw.
  void Update();
  void DrawSprites();
  void Draw();
  // Takes the clean picture from the screen again. Whoever changes the game
  // picture under running weather (a new background shown, a transition)
  // calls this once the screen shows the new picture.
  void Refresh();

  int32_t type() const { return type_; }
  int stop_requested() const { return stop_requested_; }
  const SnowFlake& Flake(int i) const { return flakes_[i & (kParticleCount - 1)]; }
  const Petal& GetPetal(int i) const { return petals_[i & (kParticleCount - 1)]; }
  DrawSurface* background() const { return background_; }

 private:
  void ClearParticles();
  void UpdateSnow();
  void UpdatePetals();
  int DrawFlakes();
  int DrawPetals();
  void EraseSquares();

  ParticleHost* host_ = nullptr;
  int32_t type_ = 0;
  DrawSurface* background_ = nullptr;
  Surface* snow_sheet_ = nullptr;
  Surface* large_petal_sheet_ = nullptr;
  Surface* small_petal_sheet_ = nullptr;
  uint32_t next_update_ = 0;
  SnowFlake flakes_[kParticleCount];
  Petal petals_[kParticleCount];
  int32_t stop_requested_ = 0;
  int32_t mask_loaded_ = 0;
  DrawSurface* mask_picture_ = nullptr;
};
