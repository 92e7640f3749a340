// pixel_format.h: the pixel layout codes shared by renderers, surfaces and
// codecs, with their heap byte sizes and DIB bit counts.
#pragma once

#include <cstdint>

using PIXEL_FORMAT = int32_t;

constexpr PIXEL_FORMAT PIXEL_FORMAT_8 = 1;
constexpr PIXEL_FORMAT PIXEL_FORMAT_RGB555 = 2;  // bit 15 clear
constexpr PIXEL_FORMAT PIXEL_FORMAT_RGB565 = 3;
constexpr PIXEL_FORMAT PIXEL_FORMAT_RGB24 = 4;   // bytes B, G, R
constexpr PIXEL_FORMAT PIXEL_FORMAT_XRGB32 = 5;  // 0x00RRGGBB
constexpr PIXEL_FORMAT PIXEL_FORMAT_32 = 6;

struct PixelFormatInfo {
  int32_t bytes_per_pixel;  // in a heap pixel block
  int32_t dib_bit_count;    // of a DIB section
};

// Indexed by code; entry 0 stands for every invalid code.
constexpr PixelFormatInfo kPixelFormats[] = {
    {0, 0}, {1, 8}, {2, 16}, {2, 16}, {3, 24}, {4, 32}, {4, 32},
};

constexpr bool IsValidPixelFormat(PIXEL_FORMAT format) { return format >= 1 && format <= 6; }

constexpr PixelFormatInfo PixelFormatOf(PIXEL_FORMAT format) {
  return kPixelFormats[IsValidPixelFormat(format) ? format : 0];
}

// Largest width or height a pixel store accepts. Picture files are checked
// against it before anything is allocated.
constexpr int32_t kMaxSurfaceSide = 16384;
