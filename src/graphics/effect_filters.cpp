// effect_filters.cpp: the effects made of whole-screen filters: mosaics
// (60, 61), the shake (70) and the flashes (71, 72).
#include <algorithm>
#include <cstdint>

#include "graphics/effect_families.h"
#include "graphics/effect_host.h"
#include "graphics/effect_player.h"
#include "graphics/effect_run.h"
#include "graphics/effect_temp_surface.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// ---- Mosaic: the old picture breaks into growing blocks, the new one
// comes out of shrinking blocks anchored at the opposite corner.
struct MosaicPhase {
  int interval;
  // Frames in the phase, one entry of blocks per frame, so it cannot exceed 8.
  int count;
  int16_t blocks[8];
};

struct MosaicSpec {
  MosaicPhase old_phase;
  MosaicPhase new_phase;
};

constexpr MosaicSpec kMosaics[] = {
    {{30, 4, {8, 16, 32, 64}}, {30, 5, {128, 64, 32, 16, 8}}},                            // 60
    {{160, 8, {2, 4, 8, 16, 32, 64, 128, 256}}, {100, 7, {256, 128, 64, 32, 16, 8, 4}}},  // 61
};

// The mosaic always works on this rectangle, whatever rectangle the run was given.
constexpr SurfaceRect kMosaicRect{0, 40, 1024, 768};

// ---- Shake.
// A shake without a usable interval would spin for its whole duration.
constexpr int kShakeMinInterval = 10;
constexpr int64_t kShakeMaxOffset = 2048;

// An even offset from -amplitude up to amplitude - 2.
int ShakeOffset(int32_t amplitude) {
  // The remainder below would divide by zero.
  if (amplitude == 0) return 0;
  // Widened so the doubling cannot overflow. With amplitude 10, a remainder of 7 gives 14 - 10 =
  // 4.
  const int64_t offset = int64_t{platform::Random() % amplitude} * 2 - amplitude;
  return static_cast<int>(std::clamp(offset, -kShakeMaxOffset, kShakeMaxOffset));
}

// ---- Flashes.
constexpr int kFlashSteps = 32;
constexpr int kFlashGreyStep = 8;
constexpr uint32_t kWhite = 0x00FFFFFFu;

// Expects c up to 255, or the copies overlap: 8 gives 0x080808.
constexpr uint32_t Grey(uint32_t c) { return c | (c << 8) | (c << 16); }

// Packs red into the low byte and clamps each channel, so an overshoot cannot spill into its
// neighbour: (300, -5, 16) gives 0x001000FF.
uint32_t Colorref(int64_t r, int64_t g, int64_t b) {
  const auto channel = [](int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255));
  };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

// Brightens the screen towards white in 32 greys, 0 to 248, then leaves it white. A duration of
// 640 ms gives 20 ms a step; below 32 ms the division gives 0 and only the white is shown.
void StepFlash(EffectRun& run, const EffectParams& p) {
  const int interval = p.p0 / kFlashSteps;
  run.SetInterval(interval);
  run.BeginFrames();
  DrawSurface& screen = run.screen();
  EffectTempSurface saved(run.renderer(), screen, true);
  if (interval > 0 && saved) {
    for (uint32_t c = 0; c < 256; c += kFlashGreyStep) {
      screen.ScreenColor(Grey(c), nullptr);
      run.Present();
      // Put back after presenting, so the next grey is applied to the original picture and not on
      // top of the last one.
      screen.Blt(0, 0, saved.get(), nullptr);
      run.Wait();
    }
  }
  screen.ScreenColor(kWhite, nullptr);
  run.Present();
}

// Moves the screening colour from p1..p3 to p4..p6 in 32 steps. The first step shown is already
// one increment past the start colour; without the saved copy only the end colour appears.
void TimedFlash(EffectRun& run, const EffectParams& p) {
  const int32_t step = p.p0 / kFlashSteps;
  uint32_t deadline = platform::TimeGetTime() + static_cast<uint32_t>(step);
  DrawSurface& screen = run.screen();
  EffectTempSurface saved(run.renderer(), screen, true);
  // The division truncates: 0 to 255 moves by 7 and reaches 217 at k = 31. The end colour is
  // therefore set exactly after the loop.
  const int64_t dr = (int64_t{p.p4} - p.p1) / kFlashSteps;
  const int64_t dg = (int64_t{p.p5} - p.p2) / kFlashSteps;
  const int64_t db = (int64_t{p.p6} - p.p3) / kFlashSteps;
  for (int k = 1; k < kFlashSteps && saved; ++k) {
    screen.ScreenColor(Colorref(p.p1 + k * dr, p.p2 + k * dg, p.p3 + k * db), nullptr);
    run.Present();
    screen.Blt(0, 0, saved.get(), nullptr);
    // Polled rather than paced; the music and the window are looked after meanwhile.
    while (static_cast<int32_t>(deadline - platform::TimeGetTime()) > 0) {
      run.host().UpdateBgmStream();
      EffectPlayer::KeepWindowAnswering();
      platform::Sleep(1);
    }
    // Counted from now, so a late step delays the rest instead of shortening them.
    deadline = platform::TimeGetTime() + static_cast<uint32_t>(step);
  }
  screen.ScreenColor(Colorref(p.p4, p.p5, p.p6), nullptr);
  run.Present();
}

// Missing parameters read as zeros; the static record keeps the returned reference valid.
const EffectParams& ParamsOf(const EffectRun& run) {
  static const EffectParams kNone{};
  return run.params() ? *run.params() : kNone;
}

}  // namespace

void PlayMosaic(EffectRun& run, const EffectCase& c) {
  // The variant is the row of kMosaics, so only 0 and 1 are valid.
  const MosaicSpec& spec = kMosaics[c.variant];
  EffectTempSurface old(run.renderer(), run.screen(), true);
  if (!old) return run.Cut();
  DrawSurface& screen = run.screen();
  const int right = kMosaicRect.x1, bottom = kMosaicRect.y1;
  run.PlayFrames(spec.old_phase.interval, spec.old_phase.count, [&](int k) {
    // Each frame starts from the unfiltered old picture, so block sizes do not compound.
    screen.Blt(run.dx(), run.dy(), old.get(), &run.target());
    screen.Mosaic(spec.old_phase.blocks[k], &kMosaicRect, 1, 0, 0);
    return run.present_rect();
  });
  run.PlayFrames(spec.new_phase.interval, spec.new_phase.count, [&](int k) {
    if (k == 0) {
      screen.Blt(run.dx(), run.dy(), old.get(), &run.target());
      screen.Blt(kMosaicRect.x0, kMosaicRect.y0, &run.source(), &kMosaicRect);
    } else {
      run.CopySource();
    }
    // Anchored at the bottom right corner, where the old phase used the top left.
    screen.Mosaic(spec.new_phase.blocks[k], &kMosaicRect, 1, right, bottom);
    return run.present_rect();
  });
  // The last blocks are still 8 or 4 pixels wide, so the plain picture has to follow.
  run.Cut();
}

// Jolts the saved old picture about at random until the duration is over; the new picture comes in
// only at the end. A duration of zero or less skips straight to it.
void PlayShake(EffectRun& run, const EffectCase&) {
  const EffectParams& p = ParamsOf(run);
  // Set before BeginFrames, which works out the first deadline from the interval.
  run.SetInterval(p.p2 > 0 ? p.p2 : kShakeMinInterval);
  run.BeginFrames();
  if (!run.SaveOld()) return run.Cut();
  DrawSurface& screen = run.screen();
  const uint32_t end = platform::TimeGetTime() + static_cast<uint32_t>(std::max(p.p3, 0));
  while (static_cast<int32_t>(end - platform::TimeGetTime()) > 0) {
    const int v = ShakeOffset(p.p0);
    const int h = ShakeOffset(p.p1);
    // Clears what the shifted picture leaves uncovered, which would otherwise still show the
    // previous jolt.
    screen.Fill(0, nullptr);
    screen.Blt(run.dx() + h, run.dy() + v, run.work(), &run.target());
    run.Present();
    run.Wait();
  }
  run.Finish();
}

void PlayFlash(EffectRun& run, const EffectCase& c) {
  // The new picture is not used: the screen is left screened with the last colour.
  if (c.variant == 0)
    StepFlash(run, ParamsOf(run));
  else
    TimedFlash(run, ParamsOf(run));
}
