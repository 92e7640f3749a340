// effect_fades.cpp: the dissolves, the cross-fades and the rotating fades:
// the new picture comes in over the whole effect rectangle at once.
#include <cstdlib>

#include "graphics/effect_families.h"
#include "graphics/effect_run.h"

namespace {

constexpr int kDissolveLevels = 16;
constexpr float kDegreesToRadians = 0.01745f;

}  // namespace

void PlayDissolve(EffectRun& run, const EffectCase& c) {
  const int per_frame = c.count;
  // The 16 dither levels together cover every pixel: no final copy.
  run.PlayFrames(c.interval, kDissolveLevels / per_frame, [&](int k) {
    run.screen().BltDissolveRange(run.dx(), run.dy(), &run.source(), &run.rect(), k * per_frame,
                                  (k + 1) * per_frame);
    return run.present_rect();
  });
}

void PlayCrossFade(EffectRun& run, const EffectCase& c) {
  if (!run.SaveOld()) return run.Cut();
  auto blend = [&](int level) {
    run.screen().Blt(run.dx(), run.dy(), run.work(), &run.target());
    run.screen().BltAlphaLevel(run.dx(), run.dy(), &run.source(), &run.rect(), level);
  };
  if (c.variant != 0) {
    // 25 to 27: one mix is left on the screen and nothing waits.
    blend(c.variant);
    run.Present();
    run.ReleaseWork();
    return;
  }
  const int steps = c.count;
  run.PlayFrames(c.interval, steps - 1, [&](int k) {
    blend((k + 1) * 256 / steps);
    return run.present_rect();
  });
  run.Finish();
}

void PlayRotate(EffectRun& run, const EffectCase& c) {
  if (!run.SaveOld()) return run.Cut();
  const int frames = c.count;
  const int step = std::abs(c.variant);
  const float sign = c.variant < 0 ? -1.0f : 1.0f;
  run.PlayFrames(c.interval, frames, [&](int i) {
    const int k = i + 1;
    const int degrees = (k + 1) * (10 + step * (k - 1));
    // The whole saved picture turns; where it does not reach, the screen keeps what it had.
    run.work()->Rotate(&run.screen(), sign * static_cast<float>(degrees) * kDegreesToRadians, 0);
    run.screen().BltAlphaLevel(run.dx(), run.dy(), &run.source(), &run.rect(),
                               k * 256 / (frames + 1));
    return run.present_rect();
  });
  run.Finish();
}
