// pixel_traits.h: the two pixel formats of drawable surfaces as one interface,
// so every drawing operation is written once: channel access, colour
// conversion and the per-channel blend arithmetic of each format.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

// Exact quotients for the numerator ranges the blends produce, as multiply
// and shift so that loops over them vectorise (checked exhaustively by tests).
constexpr uint32_t Div31(uint32_t x) { return (x * 2115u) >> 16; }          // x <= 31 * 31
constexpr uint32_t Div255(uint32_t x) { return (x + 1u + (x >> 8)) >> 8; }  // x <= 255 * 255
constexpr uint32_t Div3(uint32_t x) { return (x * 683u) >> 11; }            // x <= 3 * 255

// RGB555 with bit 15 clear; channels are 5-bit. The arithmetic gives the
// values of the 5-bit blend tables, computed rather than looked up, in 16-bit
// lanes so that loops over it vectorise eight or sixteen pixels wide.
struct Rgb555Traits {
  using Pixel = uint16_t;
  using Lane = uint16_t;  // a channel and every intermediate value
  static constexpr PIXEL_FORMAT kFormat = PIXEL_FORMAT_RGB555;
  static constexpr Lane kMax = 31;
  static constexpr bool kHasExtendedOps = false;  // the six 32-bit-only operations
  static constexpr bool kZeroMaskKeeps = false;   // masked blends still rebuild the pixel
  static constexpr bool kLimitsMosaicSamples = false;
  static constexpr float kSepiaScale = 1.0f / 64.0f;
  static constexpr double kSepiaR = 60, kSepiaG = 50, kSepiaB = 36;

  static constexpr Lane R(Pixel p) { return static_cast<Lane>((p >> 10) & 31u); }
  static constexpr Lane G(Pixel p) { return static_cast<Lane>((p >> 5) & 31u); }
  static constexpr Lane B(Pixel p) { return static_cast<Lane>(p & 31u); }
  static constexpr Pixel Make(Lane r, Lane g, Lane b) {
    return static_cast<Pixel>((r << 10) | (g << 5) | b);
  }
  // A COLORREF channel (0..255) as this format's channel.
  static constexpr Lane Channel(uint32_t k) { return static_cast<Lane>((k & 0xFFu) >> 3); }
  // Fill colour and key: a COLORREF 0x00BBGGRR as a pixel.
  static constexpr Pixel FromColorref(uint32_t c) {
    return Make(Channel(c), Channel(c >> 8), Channel(c >> 16));
  }
  // x / 31 for x <= 31 * 31 as the high half of a 16-bit product.
  static constexpr Lane D31(Lane x) { return static_cast<Lane>((uint32_t{x} * 2115u) >> 16); }
  static constexpr Lane Add(Lane c, Lane s) {
    const Lane t = static_cast<Lane>(c + s);
    return t > kMax ? kMax : t;
  }
  static constexpr Lane Sub(Lane c, Lane s) { return static_cast<Lane>(c - (s < c ? s : c)); }
  static constexpr Lane Mul(Lane c, Lane s) { return D31(static_cast<Lane>(c * s)); }
  static constexpr Lane Screen(Lane c, Lane k) {
    return static_cast<Lane>(c + D31(static_cast<Lane>(k * static_cast<Lane>(31u - c))));
  }
  static constexpr Lane Alpha(Lane c, Lane s, Lane l) {
    return D31(static_cast<Lane>(c * static_cast<Lane>(31u - l) + s * l));
  }
  static constexpr Lane Mix3(Lane c, Lane s, Lane l) {
    return static_cast<Lane>(D31(static_cast<Lane>(Mul(c, s) * static_cast<Lane>(31u - l))) +
                             D31(static_cast<Lane>(s * l)));
  }
  static constexpr Lane GreyAverage(Lane r, Lane g, Lane b) {
    return static_cast<Lane>((uint32_t{static_cast<Lane>(r + g + b)} * 21846u) >>
                             16);  // / 3 up to 93
  }
  static constexpr Lane GreyWeighted(Lane r, Lane g, Lane b) {
    return static_cast<Lane>(D31(static_cast<Lane>(r * 12u)) + (g >> 1) + (b >> 3));
  }
};

// 0x00RRGGBB; channels are 8-bit and every computed pixel has byte 3 = 0.
struct Xrgb32Traits {
  using Pixel = uint32_t;
  using Lane = uint32_t;
  static constexpr PIXEL_FORMAT kFormat = PIXEL_FORMAT_XRGB32;
  static constexpr Lane kMax = 255;
  static constexpr bool kHasExtendedOps = true;
  static constexpr bool kZeroMaskKeeps = true;        // a zero mask pixel leaves the destination
  static constexpr bool kLimitsMosaicSamples = true;  // about 8 by 8 samples per large cell
  static constexpr float kSepiaScale = 1.0f / 255.0f;
  static constexpr double kSepiaR = 240, kSepiaG = 200, kSepiaB = 145;

  static constexpr uint32_t R(uint32_t p) { return (p >> 16) & 255u; }
  static constexpr uint32_t G(uint32_t p) { return (p >> 8) & 255u; }
  static constexpr uint32_t B(uint32_t p) { return p & 255u; }
  static constexpr Pixel Make(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
  }
  static constexpr uint32_t Channel(uint32_t k) { return k & 0xFFu; }
  static constexpr Pixel FromColorref(uint32_t c) {
    return Make(Channel(c), Channel(c >> 8), Channel(c >> 16));
  }
  static constexpr uint32_t Add(uint32_t c, uint32_t s) { return c + s > kMax ? kMax : c + s; }
  static constexpr uint32_t Sub(uint32_t c, uint32_t s) { return c - (s < c ? s : c); }
  static constexpr uint32_t Mul(uint32_t c, uint32_t s) { return (c * s) >> 8; }
  static constexpr uint32_t Screen(uint32_t c, uint32_t k) { return c + (((255u - c) * k) >> 8); }
  // 255 gives s - 1 for s > 0, as the format always has.
  static constexpr uint32_t Alpha(uint32_t c, uint32_t s, uint32_t l) {
    return (s * l + c * (255u - l)) >> 8;
  }
  static constexpr uint32_t Mix3(uint32_t c, uint32_t s, uint32_t l) {
    return Div255(Div255(c * s) * (255u - l)) + Div255(s * l);
  }
  static constexpr uint32_t GreyAverage(uint32_t r, uint32_t g, uint32_t b) {
    return Div3(r + g + b);
  }
  static constexpr uint32_t GreyWeighted(uint32_t r, uint32_t g, uint32_t b) {
    return ((3u * r) >> 3) + (g >> 1) + (b >> 3);
  }
};
