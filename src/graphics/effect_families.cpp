// effect_families.cpp: the family table, in EffectFamily order.
#include "graphics/effect_families.h"

const EffectFamilySpec kEffectFamilies[kEffectFamilyCount] = {
    {PlayCut, false},         // EFFECT_CUT
    {PlayCutRedraw, false},   // EFFECT_CUT_REDRAW
    {PlayDissolve, false},    // EFFECT_DISSOLVE
    {PlayCrossFade, false},   // EFFECT_CROSS_FADE
    {PlayBlur, false},        // EFFECT_BLUR
    {PlayRotate, false},      // EFFECT_ROTATE
    {PlayBlinds, true},       // EFFECT_BLINDS
    {PlayRandomTiles, true},  // EFFECT_RANDOM_TILES
    {PlayStrips, true},       // EFFECT_STRIPS
    {PlayCurtain, true},      // EFFECT_CURTAIN
    {PlayBandCurtain, true},  // EFFECT_BAND_CURTAIN
    {PlayTimedFade, false},   // EFFECT_TIMED_FADE
    {PlaySoftWipe, false},    // EFFECT_SOFT_WIPE
    {PlayColumnWipe, true},   // EFFECT_COLUMN_WIPE
    {PlayPatternWipe, true},  // EFFECT_PATTERN_WIPE
    {PlayMosaic, false},      // EFFECT_MOSAIC
    {PlayShake, false},       // EFFECT_SHAKE
    {PlayFlash, false},       // EFFECT_FLASH
    {PlayBandFade, true},     // EFFECT_BAND_FADE
    {PlaySlide, true},        // EFFECT_SLIDE
};
