// particle_effect.h: ParticleEffect, the weather particles. For now it holds
// its start-up state only.
#pragma once

class ParticleEffect {
 public:
  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect&) = delete;
  ParticleEffect& operator=(const ParticleEffect&) = delete;
  virtual ~ParticleEffect() = default;

  int Create() {
    created_ = 1;
    return 1;
  }
  void Release() { created_ = 0; }
  int created() const { return created_; }

  // ---- Stand-ins for what the game screen calls; the weather replaces them.
  // Type 0 is no weather.
  int type() const { return 0; }
  void Update() {}
  void DrawSprites() {}
  void Draw() {}
  void Stop() {}
  // ---- End of the stand-ins.

 private:
  int created_ = 0;
};
