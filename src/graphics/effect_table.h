// effect_table.h: the effect numbers: which family plays each of the 88 and
// with what parameters, and how the effect-mode setting remaps a number.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/effect_player.h"

enum EffectFamily : uint8_t {
  EFFECT_CUT,
  EFFECT_CUT_REDRAW,
  EFFECT_DISSOLVE,
  EFFECT_CROSS_FADE,
  EFFECT_BLUR,
  EFFECT_ROTATE,
  EFFECT_BLINDS,
  EFFECT_RANDOM_TILES,
  EFFECT_STRIPS,
  EFFECT_CURTAIN,
  EFFECT_BAND_CURTAIN,
  EFFECT_TIMED_FADE,
  EFFECT_SOFT_WIPE,
  EFFECT_COLUMN_WIPE,
  EFFECT_PATTERN_WIPE,
  EFFECT_MOSAIC,
  EFFECT_SHAKE,
  EFFECT_FLASH,
  EFFECT_BAND_FADE,
  EFFECT_SLIDE,
  kEffectFamilyCount
};

// One effect number. What count and variant mean is the family's:
//   cut           count 1: one paced frame (2); 0: copy and present only
//   dissolve      count: dither levels per frame
//   cross fade    count: blend steps n; variant: the level of a single blend (25-27), else 0
//   blur          variant 0: fade through the blur (30); 1: dissolve through it (31)
//   rotate        count: frames K; variant: the angle step s, negative turning clockwise
//   blinds        variant 0: rows (40); 1: columns (41)
//   timed fade    count: duration in ms
//   soft wipe     count: lines the edge moves per frame; variant 0: down (47); 1: right (48)
//   mosaic        variant: which block sequence (60, 61)
//   flash         variant 0: stepped to white (71); 1: timed between two colours (72)
//   band fade     variant: which band layout (80 to 83)
//   slide         variant 0 to 3: from the top, bottom, left, right (84 to 87)
// Elsewhere count is the number of frames. interval is the frame interval in
// ms, -1 where the family sets none (or takes it from the parameters).
struct EffectCase {
  EffectFamily family;
  int16_t interval;
  int16_t count;
  int16_t variant;
};

extern const std::array<EffectCase, kEffectCount> EFFECT_CASE_TABLE;

// Reduced mode plays 10 or 20 for some of the numbers 11 to 81; 0 keeps the number.
constexpr int kReducedFirst = 11;
constexpr int kReducedLast = 81;
constexpr int kReducedCount = kReducedLast - kReducedFirst + 1;
extern const std::array<uint8_t, kReducedCount> EFFECT_REDUCED_TABLE;

// The case a number plays (above 87: the plain cut).
const EffectCase& EffectCaseFor(int effect);

// The number played for a requested one in an effect mode; kEffectSkipped when
// the mode skips it. Negative numbers count as unknown ones (88).
constexpr int kEffectSkipped = -1;
int PlayedEffect(int effect, int mode);
