// effect_curtains.cpp: the effects that move the old picture aside: the
// curtain (44), the curtain in bands (45) and the slides (84 to 87).
#include "graphics/effect_families.h"
#include "graphics/effect_run.h"
#include "graphics/effect_temp_surface.h"

namespace {

constexpr int kCurtainStep = 20;
constexpr int kBandRows = 120;
constexpr int kBandCount = 5;
constexpr int kBandDelay = 4;
constexpr int kBandFrames = 21;
constexpr int kSlideStep = 20;

// The way both pictures move.
struct SlideDirection {
  int dx;
  int dy;
};

constexpr SlideDirection kSlides[] = {
    {0, 1},   // 84: the new picture comes down from the top
    {0, -1},  // 85: up from the bottom
    {1, 0},   // 86: in from the left
    {-1, 0},  // 87: in from the right
};

// Rows [y0, y1) of the curtain after j frames: the old halves slide apart
// 20 pixels a frame while the new picture opens from the centre.
void DrawCurtain(EffectRun& run, DrawSurface* old, int j, int y0, int y1) {
  DrawSurface& screen = run.screen();
  const int width = screen.Width(), half = width / 2, open = kCurtainStep * j;
  const SurfaceRect left{open, y0, half, y1};
  const SurfaceRect right{half, y0, width - open, y1};
  const SurfaceRect middle{half - open, y0, half + open, y1};
  screen.Blt(0, y0, old, &left);
  screen.Blt(half + open, y0, old, &right);
  screen.Blt(half - open, y0, &run.source(), &middle);
}

}  // namespace

void PlayCurtain(EffectRun& run, const EffectCase& c) {
  EffectTempSurface old(run.renderer(), run.screen(), true);
  if (!old) return run.Cut();
  const int height = run.screen().Height();
  run.PlayFrames(c.interval, c.count, [&](int k) {
    DrawCurtain(run, old.get(), k, 0, height);
    return run.present_rect();
  });
  run.Cut();
}

void PlayBandCurtain(EffectRun& run, const EffectCase& c) {
  EffectTempSurface old(run.renderer(), run.screen(), true);
  if (!old) return run.Cut();
  run.PlayFrames(c.interval, c.count, [&](int k) {
    for (int b = 0; b < kBandCount; ++b) {
      const int j = k - kBandDelay * b;
      if (j >= 0 && j < kBandFrames)
        DrawCurtain(run, old.get(), j, kBandRows * b, kBandRows * (b + 1));
    }
    return run.present_rect();
  });
  run.Cut();
}

void PlaySlide(EffectRun& run, const EffectCase& c) {
  EffectTempSurface old(run.renderer(), run.screen(), true);
  if (!old) return run.Cut();
  DrawSurface& screen = run.screen();
  const SlideDirection d = kSlides[c.variant];
  const int w = screen.Width(), h = screen.Height();
  const int size = d.dx != 0 ? w : h;
  run.PlayFrames(c.interval, (size + kSlideStep - 1) / kSlideStep, [&](int k) {
    // The old picture moves s along the direction; the new one follows it
    // one screen behind. Clipping keeps the parts that are on the screen.
    const int s = kSlideStep * k;
    screen.Blt(d.dx * s, d.dy * s, old.get(), nullptr);
    screen.Blt(d.dx * (s - w), d.dy * (s - h), &run.source(), nullptr);
    return run.present_rect();
  });
  run.Cut();
}
