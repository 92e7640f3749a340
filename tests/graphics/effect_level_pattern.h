// effect_level_pattern.h: a pattern picture for the pattern wipe, shared by
// its tests and its benchmark: the levels 0 to 31 in 32-pixel squares,
// stepping along the diagonals of a 1024x768 picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/surface.h"

// 1 once into holds the pattern, 0 when it could not be given pixels.
inline int LoadLevelPattern(Surface* into, const char* /*name*/) {
  constexpr int kWidth = 1024, kHeight = 768;
  if (into->Create(kWidth, kHeight) != 0) return 0;
  void* bits = into->Lock();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t level = ((x >> 5) + (y >> 5)) & 31;
      const size_t at = static_cast<size_t>(y) * into->Pitch() + x;
      if (into->PixelFormat() == PIXEL_FORMAT_RGB555)
        static_cast<uint16_t*>(bits)[at] = static_cast<uint16_t>(level);
      else
        static_cast<uint32_t*>(bits)[at] = level;
    }
  return 1;
}
