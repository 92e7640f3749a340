// effect_player.h: EffectPlayer, the screen-transition player. For now it
// holds its start-up state only; the transitions themselves come later.
#pragma once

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

 private:
  int initialised_ = 0;
};
