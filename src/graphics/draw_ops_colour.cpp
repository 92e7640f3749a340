// draw_ops_colour.cpp: fills, constant-colour arithmetic and the per-pixel
// filters, for both pixel formats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"

namespace {

// Colour arithmetic of one constant colour over a rectangle.
template <class T, class Op>
int ColourOp(DrawSurface& self, uint32_t colour, const SurfaceRect* rect, Op op) {
  // Red is read from the low byte of colour, green from bit 8 up and blue from bit 16 up:
  // 0x00FF8040 gives 0x40, 0x80 and 0xFF. Channel also receives the bits above each byte.
  const typename T::Lane kr = T::Channel(colour), kg = T::Channel(colour >> 8),
                         kb = T::Channel(colour >> 16);
  return WithRect<T>(self, rect, [&](const RectArea<typename T::Pixel>& a) {
    ForEachInRect(a, [=](typename T::Pixel p) {
      return T::Make(op(T::R(p), kr), op(T::G(p), kg), op(T::B(p), kb));
    });
    return 0;
  });
}

}  // namespace

// Each row is filled as the half-open span [x0, x1), with the colour converted to a pixel once
// beforehand.
template <class T>
int ColourOps<T>::Fill(DrawSurface& self, uint32_t colour, const SurfaceRect* rect) {
  const auto pixel = T::FromColorref(colour);
  return WithRect<T>(self, rect, [&](const RectArea<typename T::Pixel>& a) {
    // The column test keeps std::fill from getting a reversed range when x1 < x0; an empty
    // rectangle writes nothing and still returns 0.
    for (int32_t y = a.r.y0; y < a.r.y1; ++y)
      if (a.r.x1 > a.r.x0) std::fill(a.Row(y) + a.r.x0, a.Row(y) + a.r.x1, pixel);
    return 0;
  });
}

// Draws a one-pixel outline that lies wholly inside the rectangle.
template <class T>
int ColourOps<T>::FrameRect(DrawSurface& self, uint32_t colour, const SurfaceRect* rect) {
  const auto pixel = T::FromColorref(colour);
  return WithRect<T>(self, rect, [&](const RectArea<typename T::Pixel>& a) {
    const SurfaceRect& r = a.r;
    // Unlike Fill, an empty rectangle is reported as an error. The test must come first, because
    // x1 - 1 and y1 - 1 below would otherwise fall outside the rectangle.
    if (r.y0 >= r.y1 || r.x0 >= r.x1) return kStreamEmptyFrame;
    for (int32_t y = r.y0; y < r.y1; ++y) {
      a.Row(y)[r.x0] = pixel;
      // x1 is exclusive: for columns 10 to 14 the sides are 10 and 13. In a rectangle one pixel
      // wide both writes hit the same pixel.
      a.Row(y)[r.x1 - 1] = pixel;
    }
    for (int32_t x = r.x0; x < r.x1; ++x) {
      a.Row(r.y0)[x] = pixel;
      a.Row(r.y1 - 1)[x] = pixel;
    }
    return 0;
  });
}

template <class T>
int ColourOps<T>::AddColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect) {
  return ColourOp<T>(self, colour, rect, [](auto c, auto k) { return T::Add(c, k); });
}

template <class T>
int ColourOps<T>::SubColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect) {
  // ColourOp passes the pixel's channel first and the constant second; keep that order, since
  // swapping the operands of a subtraction changes the result.
  return ColourOp<T>(self, colour, rect, [](auto c, auto k) { return T::Sub(c, k); });
}

template <class T>
int ColourOps<T>::ScreenColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect) {
  return ColourOp<T>(self, colour, rect, [](auto c, auto k) { return T::Screen(c, k); });
}

template <class T>
int ColourOps<T>::MulColor(DrawSurface& self, uint32_t colour, const SurfaceRect* rect) {
  return ColourOp<T>(self, colour, rect, [](auto c, auto k) { return T::Mul(c, k); });
}

template <class T>
int ColourOps<T>::GreyAverage(DrawSurface& self, const SurfaceRect* rect) {
  return WithRect<T>(self, rect, [](const RectArea<typename T::Pixel>& a) {
    ForEachInRect(a, [](typename T::Pixel p) {
      const auto g = T::GreyAverage(T::R(p), T::G(p), T::B(p));
      return T::Make(g, g, g);
    });
    return 0;
  });
}

template <class T>
int ColourOps<T>::GreyWeighted(DrawSurface& self, const SurfaceRect* rect) {
  return WithRect<T>(self, rect, [](const RectArea<typename T::Pixel>& a) {
    ForEachInRect(a, [](typename T::Pixel p) {
      const auto g = T::GreyWeighted(T::R(p), T::G(p), T::B(p));
      return T::Make(g, g, g);
    });
    return 0;
  });
}

namespace {

// The weights and the scale are single precision; every product of them with
// an integer channel is exact in double, and double gives the same truncated
// results as extended precision for every pixel of both formats. Conversions
// go through int32, which vector instructions have and unsigned ones lack.
template <class T>
inline typename T::Pixel SepiaPixel(typename T::Pixel p) {
  // The f suffixes matter: 0.3f widened to double is not the same number as 0.3, and the
  // difference could tip a truncated channel to its neighbour.
  constexpr double kWr = 0.3f, kWg = 0.59f, kWb = 0.11f, kScale = T::kSepiaScale;
  auto d = [](uint32_t c) { return static_cast<double>(static_cast<int32_t>(c)); };
  const double y = (kWr * d(T::R(p)) + kWg * d(T::G(p)) + kWb * d(T::B(p))) * kScale;
  using L = typename T::Lane;
  // Truncates towards zero, so 30.9 becomes 30.
  auto c = [](double v) { return static_cast<L>(static_cast<int32_t>(v)); };
  return T::Make(c(T::kSepiaR * y), c(T::kSepiaG * y), c(T::kSepiaB * y));
}

// Every RGB555 sepia result, made once from SepiaPixel (bit 15 plays no part).
const uint16_t* SepiaTable555() {
  // Built on the first call, under the language's guard for local statics, and kept until the
  // program ends. The static owns the array, so callers must not free the pointer.
  static const auto table = [] {
    auto t = std::make_unique<uint16_t[]>(0x8000);
    for (uint32_t p = 0; p < 0x8000; ++p) t[p] = SepiaPixel<Rgb555Traits>(static_cast<uint16_t>(p));
    return t;
  }();
  return table.get();
}

}  // namespace

template <class T>
int ColourOps<T>::Sepia(DrawSurface& self, const SurfaceRect* rect) {
  using P = typename T::Pixel;
  return WithRect<T>(self, rect, [](const RectArea<P>& a) {
    if constexpr (sizeof(P) == 2) {
      // Fetched once per call, which keeps the static's initialisation check out of the pixel
      // loop.
      const uint16_t* table = SepiaTable555();
      const RectArea<P> area = a;
      for (int32_t y = area.r.y0; y < area.r.y1; ++y) {
        P* row = area.Row(y);
        // The mask keeps the index within the 0x8000 entries: 0xFFFF reads entry 0x7FFF.
        for (int32_t x = area.r.x0; x < area.r.x1; ++x) row[x] = table[row[x] & 0x7FFFu];
      }
    } else {
      ForEachInRect(a, [](P p) { return SepiaPixel<T>(p); });
    }
    return 0;
  });
}

// The member bodies are defined in this source file, so other files can link only against the
// formats instantiated here; a further format needs its own line.
template struct ColourOps<Rgb555Traits>;
template struct ColourOps<Xrgb32Traits>;
