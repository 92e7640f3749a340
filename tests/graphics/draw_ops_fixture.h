// draw_ops_fixture.h: heap drawable surfaces of both formats for the drawing
// operation tests, with pixel access and a picture checksum.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include <zlib.h>

#include "graphics/mem_draw_surface16.h"
#include "graphics/mem_draw_surface32.h"

// A drawable surface of the given size that no renderer owns.
template <class Surf>
std::unique_ptr<Surf> MakeSurface(int32_t width, int32_t height) {
  auto s = std::make_unique<Surf>(nullptr);
  s->SetRendererId(1);
  s->Create(width, height);
  return s;
}

template <class Surf>
auto* PixelsOf(Surf& s) {
  using P = std::conditional_t<std::is_base_of_v<Surface16, Surf>, uint16_t, uint32_t>;
  return static_cast<P*>(s.Lock());
}

inline uint32_t& Px(MemDrawSurface32& s, int32_t x, int32_t y) {
  return PixelsOf(s)[y * s.Pitch() + x];
}
inline uint16_t& Px(MemDrawSurface16& s, int32_t x, int32_t y) {
  return PixelsOf(s)[y * s.Pitch() + x];
}

// Sets every pixel to gen(x, y).
template <class Surf, class Gen>
void FillWith(Surf& s, Gen gen) {
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      Px(s, x, y) = static_cast<std::remove_reference_t<decltype(Px(s, 0, 0))>>(gen(x, y));
}

// Pseudo-random pixels from a seed; 32-bit pixels get byte 3 = 0 unless
// with_top is set, 16-bit ones bit 15 = 0.
template <class Surf>
void FillRandom(Surf& s, uint32_t seed, bool with_top = false) {
  uint32_t v = seed * 2654435761u + 1;
  FillWith(s, [&](int32_t, int32_t) {
    v = v * 1664525u + 1013904223u;
    const uint32_t p = v ^ (v >> 13);
    if constexpr (std::is_base_of_v<Surface16, Surf>) return p & 0x7FFFu;
    return with_top ? p : (p & 0x00FFFFFFu);
  });
}

template <class Surf>
uint32_t Checksum(Surf& s) {
  uLong crc = crc32(0, nullptr, 0);
  for (int32_t y = 0; y < s.Height(); ++y) {
    const auto* row = &Px(s, 0, y);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(row),
                static_cast<uInt>(s.Width() * sizeof(*row)));
  }
  return static_cast<uint32_t>(crc);
}

template <class Surf>
bool SamePixels(Surf& a, Surf& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (Px(a, x, y) != Px(b, x, y)) return false;
  return true;
}

template <class Surf>
void CopyPixels(Surf& to, Surf& from) {
  for (int32_t y = 0; y < to.Height(); ++y)
    for (int32_t x = 0; x < to.Width(); ++x) Px(to, x, y) = Px(from, x, y);
}

constexpr uint32_t Rgb32(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }
constexpr uint16_t Rgb16(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}
// COLORREF 0x00BBGGRR.
constexpr uint32_t Colorref(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
