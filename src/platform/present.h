// present.h: the window's persistent picture. Presenting copies a rectangle of
// a pixel buffer into it and shows it; the rest of the picture stays as it was.
// Presenting never waits for the display's vertical blank.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace platform {

// Copies the rectangle (null: the whole buffer) of a width x height buffer
// whose rows are pitch pixels apart into the same place of the window's
// picture and shows it. bits 16: RGB555 pixels (uint16_t, bit 15 ignored), each
// 5-bit channel c widened to (c << 3) | (c >> 2); bits 32: 0x00RRGGBB pixels.
// The rectangle is clamped to the buffer and to the window. False for an
// unknown window, a null buffer, other bit depths or a pitch below width.
bool Present(WindowHandle window, const void* pixels, int width, int height, int pitch, int bits,
             const Rect* rect);

// The window's picture as shown: width x height 0x00RRGGBB pixels, rows of
// width pixels; null for an unknown window, and with the SDL windows, whose
// picture is only in the texture the present writes to. Tests read presented
// frames here.
const uint32_t* WindowImage(WindowHandle window, int* width, int* height);

// The widening of an RGB555 pixel to 0x00RRGGBB.
constexpr uint32_t Rgb555ToXrgb(uint16_t p) {
  const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

}  // namespace platform
