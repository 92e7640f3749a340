// effect_blur.cpp: the blur fades (30, 31): the old picture goes through a
// blurred mix of old and new before the new picture comes in.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/effect_families.h"
#include "graphics/effect_run.h"
#include "graphics/effect_temp_surface.h"

namespace {

constexpr int kBlurReach = 5;   // the window runs from p - 5 below p + 5
constexpr int kBlurStride = 2;  // every other pixel of it
constexpr int kBlurMixLevel = 15;
constexpr int kDitherLevels = 16;
constexpr int kMaxSamples = 25;

// The sample positions of the window around p on an axis of size n.
struct BlurWindow {
  int first;
  int count;
};

BlurWindow WindowAt(int p, int n) {
  const int first = p - kBlurReach > 0 ? p - kBlurReach : 0;
  const int end = p + kBlurReach < n ? p + kBlurReach : n;
  return {first, end > first ? (end - first + kBlurStride - 1) / kBlurStride : 0};
}

constexpr std::array<uint64_t, kMaxSamples + 1> kReciprocals = [] {
  std::array<uint64_t, kMaxSamples + 1> r{};
  for (uint64_t c = 1; c < r.size(); ++c) r[c] = ((uint64_t{1} << 32) + c - 1) / c;
  return r;
}();

// ceil(sum / count) for a window's sample count by an exact reciprocal.
inline uint32_t RoundUpQuotient(uint32_t sum, uint32_t count) {
  return static_cast<uint32_t>(((uint64_t{sum} + count - 1) * kReciprocals[count]) >> 32);
}

// Channel sums in one word each. 32-bit: red and blue 16 bits apart, green
// in a second word; the result has byte 3 set. RGB555: blue, red and green in
// 10-bit fields of one word (25 samples of 31 stay below 1024).
struct Xrgb32Sums {
  using Pixel = uint32_t;
  static constexpr int kWords = 2;
  static void Split(uint32_t p, uint32_t* w) {
    w[0] = p & 0x00FF00FFu;
    w[1] = (p >> 8) & 0xFFu;
  }
  static uint32_t Join(const uint32_t* w, uint32_t count) {
    return 0xFF000000u | (RoundUpQuotient(w[0] >> 16, count) << 16) |
           (RoundUpQuotient(w[1], count) << 8) | RoundUpQuotient(w[0] & 0xFFFFu, count);
  }
};

struct Rgb555Sums {
  using Pixel = uint16_t;
  static constexpr int kWords = 1;
  static void Split(uint16_t p, uint32_t* w) { w[0] = (p | (uint32_t{p} << 16)) & 0x03E07C1Fu; }
  static uint16_t Join(const uint32_t* w, uint32_t count) {
    const uint32_t b = RoundUpQuotient(w[0] & 0x3FFu, count);
    const uint32_t r = RoundUpQuotient((w[0] >> 10) & 0x3FFu, count);
    const uint32_t g = RoundUpQuotient((w[0] >> 21) & 0x3FFu, count);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
  }
};

// Row sums of the rows a window reaches: ten at most, kept in a ring.
constexpr int kRingRows = 16;

// dest := the box blur of from over the whole surface: the per-channel mean,
// rounded up, of every other pixel in a window of ten columns and ten rows.
// Separable: the sums along each row first, then sums of those down the columns.
template <class Sums>
void BlurInto(DrawSurface& from, DrawSurface& dest) {
  using Pixel = typename Sums::Pixel;
  constexpr int kWords = Sums::kWords;
  const Pixel* in = static_cast<const Pixel*>(from.Lock());
  Pixel* out = static_cast<Pixel*>(dest.Lock());
  const int w = std::min(from.Width(), dest.Width());
  const int h = std::min(from.Height(), dest.Height());
  if (in && out && w > 0 && h > 0) {
    const size_t row_words = static_cast<size_t>(w) * kWords;
    std::vector<uint32_t> ring(row_words * kRingRows), split(row_words), acc(row_words);
    std::vector<BlurWindow> columns(w);
    for (int x = 0; x < w; ++x) columns[x] = WindowAt(x, w);
    const auto row_sums = [&](int y) {
      const Pixel* src = in + static_cast<size_t>(y) * from.Pitch();
      for (int x = 0; x < w; ++x) Sums::Split(src[x], &split[static_cast<size_t>(x) * kWords]);
      uint32_t* row = &ring[(y % kRingRows) * row_words];
      for (int x = 0; x < w; ++x) {
        uint32_t sum[kWords] = {};
        for (int i = 0, c = columns[x].first; i < columns[x].count; ++i, c += kBlurStride)
          for (int k = 0; k < kWords; ++k) sum[k] += split[static_cast<size_t>(c) * kWords + k];
        for (int k = 0; k < kWords; ++k) row[static_cast<size_t>(x) * kWords + k] = sum[k];
      }
    };
    int summed = 0;  // rows whose sums are in the ring
    for (int y = 0; y < h; ++y) {
      const BlurWindow band = WindowAt(y, h);
      for (const int last = band.first + kBlurStride * (band.count - 1); summed <= last; ++summed)
        row_sums(summed);
      std::fill(acc.begin(), acc.end(), 0u);
      for (int i = 0, r = band.first; i < band.count; ++i, r += kBlurStride) {
        const uint32_t* row = &ring[(r % kRingRows) * row_words];
        for (size_t k = 0; k < row_words; ++k) acc[k] += row[k];
      }
      Pixel* dst = out + static_cast<size_t>(y) * dest.Pitch();
      for (int x = 0; x < w; ++x)
        dst[x] = Sums::Join(&acc[static_cast<size_t>(x) * kWords],
                            static_cast<uint32_t>(band.count * columns[x].count));
    }
  }
  dest.Unlock();
  from.Unlock();
}

}  // namespace

void PlayBlur(EffectRun& run, const EffectCase& c) {
  // B1 starts as the whole screen, so the window reads the old picture beyond R.
  EffectTempSurface mix(run.renderer(), run.screen(), true);
  EffectTempSurface blurred(run.renderer(), run.screen(), false);
  if (!mix || !blurred) return run.Cut();
  mix->BltAlphaLevel(run.dx(), run.dy(), &run.source(), &run.rect(), kBlurMixLevel);
  if (run.rgb555())
    BlurInto<Rgb555Sums>(*mix.get(), *blurred.get());
  else
    BlurInto<Xrgb32Sums>(*mix.get(), *blurred.get());

  DrawSurface& screen = run.screen();
  DrawSurface* b2 = blurred.get();
  const int dx = run.dx(), dy = run.dy();
  if (c.variant == 1) {
    // 31: dissolve into the blur, then into the new picture.
    run.PlayFrames(c.interval, 2 * kDitherLevels, [&](int k) {
      if (k < kDitherLevels)
        screen.BltDissolve(dx, dy, b2, &run.target(), k);
      else
        screen.BltDissolve(dx, dy, &run.source(), &run.rect(), k - kDitherLevels);
      return run.present_rect();
    });
    return;
  }
  if (!run.SaveOld()) return run.Cut();
  run.PlayFrames(c.interval, 15, [&](int i) {
    screen.Blt(dx, dy, run.work(), &run.target());
    screen.BltAlphaLevel(dx, dy, b2, &run.target(), 16 * (i + 1));
    return run.present_rect();
  });
  screen.Blt(dx, dy, b2, &run.target());
  run.Present();
  run.RunFrames(63, [&](int i) {
    screen.Blt(dx, dy, b2, &run.target());
    screen.BltAlphaLevel(dx, dy, &run.source(), &run.rect(), 4 * (i + 1));
    return run.present_rect();
  });
  run.Finish();
}
