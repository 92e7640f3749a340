// present_convert.h: rows of the presented pixel formats into the window's
// 0x00RRGGBB picture. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window.h"

namespace platform {

// Writes rectangle r of a buffer whose rows are pitch pixels apart (bits 16:
// RGB555, 32: 0x00RRGGBB) to out, which points at r's top-left pixel of a
// picture whose rows are out_pitch pixels apart.
void ConvertToPicture(const void* pixels, int pitch, int bits, const Rect& r, uint32_t* out,
                      ptrdiff_t out_pitch);

// n RGB555 pixels (bit 15 ignored) widened as Rgb555ToXrgb does, by the AVX2
// copy where the processor has it.
void WidenRgb555(const uint16_t* in, uint32_t* out, size_t n);
// The plain loop, which the AVX2 copy must match.
void WidenRgb555Plain(const uint16_t* in, uint32_t* out, size_t n);

}  // namespace platform
