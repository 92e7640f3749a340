// hit_area.h: one rectangular area of the screen that a click or the cursor
// can land in; screens fill the table of them each time they draw.
#pragma once

#include <cstdint>

struct HitArea {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t enabled;  // 1 = active
  int32_t state;    // 0 when set; the screen's own use

  bool Contains(int32_t px, int32_t py) const {
    return enabled == 1 && px >= x && px - x < width && py >= y && py - y < height;
  }
};
static_assert(sizeof(HitArea) == 24);
