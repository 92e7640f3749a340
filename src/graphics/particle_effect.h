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

 private:
  int created_ = 0;
};
