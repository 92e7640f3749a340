// effect_cuts.cpp: the cuts: the new picture at once, with or without one
// paced frame, and with the game screen's menu strip drawn again (0).
#include "graphics/effect_families.h"
#include "graphics/effect_host.h"
#include "graphics/effect_run.h"

namespace {

constexpr int kGameScene = 7;
constexpr int kSkipMode = 6;

// One frame with an interval of 0: the music is serviced twice, nothing sleeps.
void PacedFrame(EffectRun& run, const EffectCase& c) {
  run.SetInterval(c.interval);
  run.BeginFrames();
  run.Wait();
}

}  // namespace

void PlayCut(EffectRun& run, const EffectCase& c) {
  run.Cut();
  if (c.count > 0) PacedFrame(run, c);
}

void PlayCutRedraw(EffectRun& run, const EffectCase& c) {
  run.CopySource();
  EffectHost& host = run.host();
  if (host.CurrentScene() == kGameScene || host.GetSceneMode() == kSkipMode)
    host.DrawGameMenuButtons(&run.screen(), host.GetGameHover());
  run.Present();
  PacedFrame(run, c);
}
