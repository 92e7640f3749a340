// effect_families.h: the effect families, each a function that plays one
// effect number's case on a run, and the family table the player dispatches
// through.
#pragma once

#include "graphics/effect_table.h"

class EffectRun;

using EffectFamilyFn = void (*)(EffectRun& run, const EffectCase& c);

struct EffectFamilySpec {
  EffectFamilyFn play;
  bool restores_interval;  // the frame interval found on entry is put back after it
};

// Indexed by EffectFamily.
extern const EffectFamilySpec kEffectFamilies[kEffectFamilyCount];

// effect_cuts.cpp
void PlayCut(EffectRun& run, const EffectCase& c);
void PlayCutRedraw(EffectRun& run, const EffectCase& c);
// effect_fades.cpp
void PlayDissolve(EffectRun& run, const EffectCase& c);
void PlayCrossFade(EffectRun& run, const EffectCase& c);
void PlayRotate(EffectRun& run, const EffectCase& c);
// effect_blur.cpp
void PlayBlur(EffectRun& run, const EffectCase& c);
// effect_pixel_fades.cpp
void PlayTimedFade(EffectRun& run, const EffectCase& c);
void PlaySoftWipe(EffectRun& run, const EffectCase& c);
// effect_pattern.cpp
void PlayPatternWipe(EffectRun& run, const EffectCase& c);
// effect_filters.cpp
void PlayMosaic(EffectRun& run, const EffectCase& c);
void PlayShake(EffectRun& run, const EffectCase& c);
void PlayFlash(EffectRun& run, const EffectCase& c);
// effect_wipes.cpp
void PlayBlinds(EffectRun& run, const EffectCase& c);
void PlayRandomTiles(EffectRun& run, const EffectCase& c);
void PlayStrips(EffectRun& run, const EffectCase& c);
void PlayColumnWipe(EffectRun& run, const EffectCase& c);
void PlayBandFade(EffectRun& run, const EffectCase& c);
// effect_curtains.cpp
void PlayCurtain(EffectRun& run, const EffectCase& c);
void PlayBandCurtain(EffectRun& run, const EffectCase& c);
void PlaySlide(EffectRun& run, const EffectCase& c);
