// draw_ops_masked.cpp: the blends driven by a mask surface, for both pixel
// formats; mask pixel channels are levels of the format's own width.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/draw_frame.h"
#include "graphics/draw_ops.h"
#include "graphics/draw_ops_lanes.h"

namespace {

// Per-channel blend of d and s by the mask's channel of the same colour.
template <class T, class Op>
inline typename T::Pixel MaskChannels(typename T::Pixel d, typename T::Pixel s, typename T::Pixel m,
                                      Op op) {
  return T::Make(op(T::R(d), T::R(s), T::R(m)), op(T::G(d), T::G(s), T::G(m)),
                 op(T::B(d), T::B(s), T::B(m)));
}

// Every overlay result, from OverlayChannel once for the process: the blend
// has only 255 * 256 inputs.
struct OverlayTable {
  uint8_t of[255][256];  // [source level][destination red]
};

const OverlayTable& Overlay() {
  static const OverlayTable table = [] {
    OverlayTable t;
    for (uint32_t level = 0; level < 255; ++level)
      for (uint32_t c = 0; c < 256; ++c)
        t.of[level][c] = static_cast<uint8_t>(OverlayChannel(level, c));
    return t;
  }();
  return table;
}

// blend_lanes: f is the mask blend, which has a hand-written AVX2 loop.
template <class T, bool blend_lanes = false, class F>
int Masked(DrawSurface& self, int32_t x, int32_t y, Surface* source, const SurfaceRect* rect,
           Surface* mask, int32_t mx, int32_t my, F f) {
  using P = typename T::Pixel;
  if (!source || !mask) return kStreamNullArgument;
  return WithBlit<T>(self, x, y, source, rect, mask, mx, my, [&](const BlitArea<P>& a) {
    if constexpr (blend_lanes)
      ForEachMaskedBlend(a, f);
    else
      ForEachMasked(a, f);
  });
}

}  // namespace

template <class T>
int MaskedOps<T>::BltMasked(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                            S* mask, int32_t mx, int32_t my) {
  using P = typename T::Pixel;
  return Masked<T, true>(self, x, y, source, rect, mask, mx, my, [](P d, P s, P m) {
    const P blended =
        MaskChannels<T>(d, s, m, [](auto c, auto v, auto l) { return T::Alpha(c, v, l); });
    return (T::kZeroMaskKeeps && m == 0) ? d : blended;
  });
}

// The scaled level is kept within 0..255 (a factor above 1 or below 0 would
// otherwise carry into the neighbouring channel); m * f is exact in double.
template <class T>
int MaskedOps<T>::BltMaskedScaled(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                                  S* mask, int32_t mx, int32_t my, float factor) {
  if constexpr (!T::kHasExtendedOps) {
    return 0;
  } else {
    if (factor == 1.0f) return BltMasked(self, x, y, source, rect, mask, mx, my);
    // Within 0..256 the factor gives the same clamped levels as any factor
    // beyond it (and 0 those of any negative one), and m * f stays exact in
    // double and within int32.
    const double f = std::isnan(factor) ? 0.0 : std::clamp(static_cast<double>(factor), 0.0, 256.0);
    auto scale = [f](uint32_t m) {
      const int32_t v = static_cast<int32_t>(static_cast<double>(static_cast<int32_t>(m)) * f);
      return static_cast<uint32_t>(v > 255 ? 255 : v);
    };
    return Masked<T>(self, x, y, source, rect, mask, mx, my,
                     [=](uint32_t d, uint32_t s, uint32_t m) {
                       const uint32_t blended = T::Make(T::Alpha(T::R(d), T::R(s), scale(T::R(m))),
                                                        T::Alpha(T::G(d), T::G(s), scale(T::G(m))),
                                                        T::Alpha(T::B(d), T::B(s), scale(T::B(m))));
                       return SelectByMask(m == 0, d, blended);
                     });
  }
}

template <class T>
int MaskedOps<T>::BltMaskedMul(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                               S* mask, int32_t mx, int32_t my) {
  if constexpr (!T::kHasExtendedOps) {
    return 0;
  } else {
    return Masked<T>(self, x, y, source, rect, mask, mx, my,
                     [](uint32_t d, uint32_t s, uint32_t m) {
                       return MaskChannels<T>(d, s, m, [](uint32_t c, uint32_t v, uint32_t l) {
                         return T::Mul(T::Alpha(c, v, l), v);
                       });
                     });
  }
}

template <class T>
int MaskedOps<T>::BltMaskedMulBlend(DrawSurface& self, int32_t x, int32_t y, S* source,
                                    const R* rect, S* mask, int32_t mx, int32_t my) {
  using P = typename T::Pixel;
  return Masked<T>(self, x, y, source, rect, mask, mx, my, [](P d, P s, P m) {
    return MaskChannels<T>(d, s, m, [](auto c, auto v, auto l) { return T::Mix3(c, v, l); });
  });
}

template <class T>
int MaskedOps<T>::BltMaskValue(DrawSurface& self, int32_t x, int32_t y, S* source, const R* rect,
                               S* mask, int32_t mx, int32_t my, int32_t value) {
  using P = typename T::Pixel;
  return Masked<T>(self, x, y, source, rect, mask, mx, my,
                   [=](P d, P s, P m) { return static_cast<int32_t>(T::B(m)) == value ? s : d; });
}

template <class T>
int MaskedOps<T>::BltMaskedMulDodge(DrawSurface& self, int32_t x, int32_t y, S* source,
                                    const R* rect, S* mask, int32_t mx, int32_t my) {
  if constexpr (!T::kHasExtendedOps) {
    return BltMasked(self, x, y, source, rect, mask, mx, my);
  } else {
    return Masked<T>(
        self, x, y, source, rect, mask, mx, my, [](uint32_t d, uint32_t s, uint32_t m) {
          const uint32_t dodged = MaskChannels<T>(
              d, s, m, [](uint32_t c, uint32_t v, uint32_t l) { return Dodge(c, (v * l) >> 8); });
          return SelectByMask(m == 0, d, dodged);
        });
  }
}

template <class T>
int MaskedOps<T>::BltMaskedOverlay(DrawSurface& self, int32_t x, int32_t y, S* source,
                                   const R* rect, S* mask, int32_t mx, int32_t my) {
  if constexpr (!T::kHasExtendedOps) {
    return 0;
  } else {
    const OverlayTable& table = Overlay();
    return Masked<T>(self, x, y, source, rect, mask, mx, my,
                     [&table](uint32_t d, uint32_t s, uint32_t m) {
                       const uint32_t g = table.of[(T::R(m) * T::R(s)) >> 8][T::R(d)];
                       return m == 0 ? d : T::Make(g, g, g);
                     });
  }
}

template struct MaskedOps<Rgb555Traits>;
template struct MaskedOps<Xrgb32Traits>;
