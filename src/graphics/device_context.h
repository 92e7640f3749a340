// device_context.h: what a DIB-kind surface offers in place of a GDI memory
// device context: its pixel block, for glyph drawing and presenting.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

struct DeviceContext {
  uint8_t* bits = nullptr;  // top row first
  int32_t pitch_bytes = 0;  // bytes from one row to the next
  int32_t width = 0;        // pixels per row of the section (the surface's pitch)
  int32_t height = 0;
  PIXEL_FORMAT format = 0;
};
