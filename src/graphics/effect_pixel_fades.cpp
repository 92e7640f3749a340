// effect_pixel_fades.cpp: the effects that mix old and new pixel by pixel
// along a moving soft edge: the timed diagonal fade (46) and the soft wipes
// (47 down, 48 right).
#include <algorithm>
#include <climits>

#include "graphics/effect_families.h"
#include "graphics/effect_pixels.h"
#include "graphics/effect_player.h"
#include "platform/clock.h"

namespace {

// The diagonal edge travels this far in the effect's time: past the last
// row's end by the ramp's width, so the last pass leaves nothing old.
constexpr int kTimedSpan32 = 2048;
constexpr int kTimedSpan16 = 1824;

struct Planes {
  void* screen;
  void* old;
  void* source;
  explicit operator bool() const { return screen && old && source; }
};

Planes Lock(EffectRun& run) {
  return Planes{run.screen().Lock(), run.work()->Lock(), run.source().Lock()};
}

void Unlock(EffectRun& run) {
  run.source().Unlock();
  run.work()->Unlock();
  run.screen().Unlock();
}

// Columns [from, to) of screen row y: the new picture where the edge has
// passed (before edge), a mix in which the old weight rises one step per
// column across the ramp, the old picture beyond.
template <class Mix>
void MixRow(EffectRun& run, const Planes& p, const EffectArea& a, int y, int edge, int from,
            int to) {
  using Pixel = typename Mix::Pixel;
  Pixel* out = RowOf<Pixel>(p.screen, run.screen(), y);
  const Pixel* old = RowOf<Pixel>(p.old, *run.work(), y);
  const Pixel* src = RowOf<Pixel>(p.source, run.source(), y + a.to_source_y);
  const int sx = a.to_source_x;
  const int ramp_end = std::min(to, edge + static_cast<int>(Mix::kSteps));
  int x = from;
  for (const int end = std::min(edge, to); x < end; ++x) out[x] = src[x + sx];
  for (; x < ramp_end; ++x) {
    const uint32_t j = static_cast<uint32_t>(x - edge);
    out[x] = Mix::Blend(src[x + sx], old[x], Mix::kSteps - j, j);
  }
}

template <class Mix>
void TimedFade(EffectRun& run, const Planes& p, int duration, int span) {
  const EffectArea a = ClippedArea(run);
  const uint32_t start = platform::TimeGetTime();
  int done = INT_MIN / 2;  // the edge position of the last pass
  for (;;) {
    const uint32_t elapsed = platform::TimeGetTime() - start;
    if (elapsed >= static_cast<uint32_t>(duration)) break;
    const int e = static_cast<int>(static_cast<int64_t>(elapsed) * span / duration);
    for (int y = a.screen.y0; y < a.screen.y1; ++y) {
      // Left of the previous pass's edge the new picture is in place already.
      const int from = std::max(a.screen.x0, done - y);
      MixRow<Mix>(run, p, a, y, e - y, from, a.screen.x1);
    }
    done = e;
    run.Present();
    EffectPlayer::KeepWindowAnswering();
  }
}

// The soft edge moved from prev to edge: the lines it left, [prev, edge),
// take the new picture; lines [edge, edge + kSteps) along the axis the mix.
// Gives the band that changed.
template <class Mix>
SurfaceRect SoftEdge(EffectRun& run, const Planes& p, const EffectArea& a, bool columns, int prev,
                     int edge) {
  constexpr int kRamp = static_cast<int>(Mix::kSteps);
  if (columns) {
    const int x0 = std::max(prev, a.screen.x0), x1 = std::min(edge + kRamp, a.screen.x1);
    for (int y = a.screen.y0; y < a.screen.y1; ++y) MixRow<Mix>(run, p, a, y, edge, x0, x1);
    return SurfaceRect{x0, a.screen.y0, x1, a.screen.y1};
  }
  using Pixel = typename Mix::Pixel;
  const int y0 = std::max(prev, a.screen.y0), y1 = std::min(edge + kRamp, a.screen.y1);
  for (int y = y0; y < y1; ++y) {
    Pixel* out = RowOf<Pixel>(p.screen, run.screen(), y);
    const Pixel* old = RowOf<Pixel>(p.old, *run.work(), y);
    const Pixel* src = RowOf<Pixel>(p.source, run.source(), y + a.to_source_y);
    const int sx = a.to_source_x;
    const uint32_t j = y < edge ? 0u : static_cast<uint32_t>(y - edge);
    for (int x = a.screen.x0; x < a.screen.x1; ++x)
      out[x] = Mix::Blend(src[x + sx], old[x], Mix::kSteps - j, j);
  }
  return SurfaceRect{a.screen.x0, y0, a.screen.x1, y1};
}

template <class Mix>
void SoftWipe(EffectRun& run, const Planes& p, const EffectCase& c, bool paced) {
  const EffectArea a = ClippedArea(run);
  const bool columns = c.variant == 1;
  const int size = columns ? run.screen().Width() : run.screen().Height();
  constexpr int kRamp = static_cast<int>(Mix::kSteps);
  if (paced) {
    const int step = c.count;
    run.PlayFrames(c.interval, (size + kRamp + step - 1) / step, [&](int k) {
      const int edge = -kRamp + k * step;
      return SoftEdge<Mix>(run, p, a, columns, k == 0 ? edge : edge - step, edge);
    });
    return;
  }
  // RGB555: one line per pass, the passes back to back without waiting.
  for (int edge = -kRamp; edge < size; ++edge) {
    run.Present(SoftEdge<Mix>(run, p, a, columns, edge == -kRamp ? edge : edge - 1, edge));
    EffectPlayer::KeepWindowAnswering();
  }
}

}  // namespace

void PlayTimedFade(EffectRun& run, const EffectCase& c) {
  if (!run.SaveOld()) return run.Cut();
  if (const Planes p = Lock(run)) {
    if (run.rgb555())
      TimedFade<Rgb555Mix>(run, p, c.count, kTimedSpan16);
    else
      TimedFade<Xrgb32Mix>(run, p, c.count, kTimedSpan32);
  }
  Unlock(run);
  run.Finish();
}

void PlaySoftWipe(EffectRun& run, const EffectCase& c) {
  if (!run.SaveOld()) return run.Cut();
  if (const Planes p = Lock(run)) {
    if (run.rgb555())
      SoftWipe<Rgb555Mix>(run, p, c, false);
    else
      SoftWipe<Xrgb32Mix>(run, p, c, true);
  }
  Unlock(run);
  run.Finish();
}
