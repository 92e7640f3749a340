// sound_volume.h: how the player's 0..100 settings become the sound system's
// volumes in hundredths of a decibel.
#pragma once

#include <algorithm>
#include <cstdint>

#include "script/system_data_layout.h"

// The single-precision number nearest 0.01 lies slightly below it, so a
// product that is an exact multiple of 100 truncates one lower (100 x 100
// gives 99). The product is formed in double precision.
inline constexpr float kVolumeScale = 0.01f;
inline constexpr int32_t kSilentVolume = -9999;

// The volume under the master volume and mute, 0..100.
inline int MasterScaled(const SoundSettings& s, int volume) {
  if (s.master_mute == 1) return 0;
  const int master = std::clamp<int>(s.master_volume, 0, 100);
  return static_cast<int>(master * std::clamp(volume, 0, 100) * static_cast<double>(kVolumeScale));
}

// 50 hundredths of a decibel a step below 100; -5000 or less is -9999.
inline int32_t ToDsVolume(int v) {
  const int32_t ds = (v - 100) * 50;
  return ds <= -5000 ? kSilentVolume : ds;
}
