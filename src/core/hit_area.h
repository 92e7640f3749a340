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

  // In 64 bits: an area placed from script values may lie anywhere.
  bool Contains(int32_t px, int32_t py) const {
    return enabled == 1 && px >= x && int64_t{px} - x < width && py >= y &&
           int64_t{py} - y < height;
  }
};
static_assert(sizeof(HitArea) == 24);
