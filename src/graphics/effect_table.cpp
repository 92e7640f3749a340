// effect_table.cpp: the case table and the effect-mode remapping.
#include "graphics/effect_table.h"

#include <array>

namespace {

// Turns an effect number into the family and parameters that play it, in two independent steps.
// PlayedEffect first replaces the requested number according to the mode, and EffectCaseFor then
// looks up the result. Both tables are built at compile time from the short lists here, so lookups
// need no setup and can run during static initialisation.
struct NumberedCase {
  int number;
  EffectCase c;
};

constexpr EffectCase kPlainCut{EFFECT_CUT, -1, 0, 0};

// Every number not listed is the plain cut.
constexpr NumberedCase kDefinedCases[] = {
    {0, {EFFECT_CUT_REDRAW, 0, 1, 0}},      {2, {EFFECT_CUT, 0, 1, 0}},
    {10, {EFFECT_DISSOLVE, 100, 4, 0}},     {11, {EFFECT_DISSOLVE, 100, 2, 0}},
    {12, {EFFECT_DISSOLVE, 100, 1, 0}},     {20, {EFFECT_CROSS_FADE, 100, 4, 0}},
    {21, {EFFECT_CROSS_FADE, 100, 8, 0}},   {22, {EFFECT_CROSS_FADE, 100, 16, 0}},
    {23, {EFFECT_CROSS_FADE, 100, 32, 0}},  {24, {EFFECT_CROSS_FADE, 10, 4, 0}},
    {25, {EFFECT_CROSS_FADE, -1, 1, 64}},   {26, {EFFECT_CROSS_FADE, -1, 1, 128}},
    {27, {EFFECT_CROSS_FADE, -1, 1, 192}},  {30, {EFFECT_BLUR, 100, 79, 0}},
    {31, {EFFECT_BLUR, 100, 32, 1}},        {33, {EFFECT_ROTATE, 4, 15, -3}},
    {34, {EFFECT_ROTATE, 4, 15, 3}},        {35, {EFFECT_ROTATE, 4, 31, -2}},
    {36, {EFFECT_ROTATE, 4, 31, 2}},        {40, {EFFECT_BLINDS, 30, 20, 0}},
    {41, {EFFECT_BLINDS, 30, 20, 1}},       {42, {EFFECT_RANDOM_TILES, 30, 32, 0}},
    {43, {EFFECT_STRIPS, 10, 51, 0}},       {44, {EFFECT_CURTAIN, 30, 20, 0}},
    {45, {EFFECT_BAND_CURTAIN, 30, 40, 0}}, {46, {EFFECT_TIMED_FADE, -1, 2000, 0}},
    {47, {EFFECT_SOFT_WIPE, 30, 8, 0}},     {48, {EFFECT_SOFT_WIPE, 30, 16, 1}},
    {49, {EFFECT_COLUMN_WIPE, 10, 32, 0}},  {50, {EFFECT_PATTERN_WIPE, 41, 49, 0}},
    {60, {EFFECT_MOSAIC, 30, 9, 0}},        {61, {EFFECT_MOSAIC, 160, 15, 1}},
    {70, {EFFECT_SHAKE, -1, 0, 0}},         {71, {EFFECT_FLASH, -1, 32, 0}},
    {72, {EFFECT_FLASH, -1, 31, 1}},        {80, {EFFECT_BAND_FADE, 10, 109, 0}},
    {81, {EFFECT_BAND_FADE, 10, 118, 1}},   {82, {EFFECT_BAND_FADE, 10, 70, 2}},
    {83, {EFFECT_BAND_FADE, 10, 84, 3}},    {84, {EFFECT_SLIDE, 20, 39, 0}},
    {85, {EFFECT_SLIDE, 20, 39, 1}},        {86, {EFFECT_SLIDE, 20, 52, 2}},
    {87, {EFFECT_SLIDE, 20, 52, 3}},
};

constexpr std::array<EffectCase, kEffectCount> BuildCaseTable() {
  std::array<EffectCase, kEffectCount> table{};
  for (EffectCase& c : table) c = kPlainCut;
  // Runs after the fill, so that listed numbers replace the plain cut and gaps such as 3 keep it.
  // The number is the index itself; one outside the table stops the compile, since constinit
  // demands a constant result.
  for (const NumberedCase& n : kDefinedCases) table[n.number] = n.c;
  return table;
}

constexpr int kReducedToDissolve[] = {11, 12, 31, 32, 40, 41, 42, 50, 60, 61, 80, 81};
constexpr int kReducedToCrossFade[] = {21, 22, 23, 30, 46, 47, 48};

constexpr std::array<uint8_t, kReducedCount> BuildReducedTable() {
  std::array<uint8_t, kReducedCount> table{};
  // Slots are offset by the first reducible number: effect 31 lands in slot 20, which then holds
  // 10. Slots left at zero mean no replacement.
  for (const int n : kReducedToDissolve) table[n - kReducedFirst] = 10;
  for (const int n : kReducedToCrossFade) table[n - kReducedFirst] = 20;
  return table;
}

}  // namespace

constinit const std::array<EffectCase, kEffectCount> EFFECT_CASE_TABLE = BuildCaseTable();
constinit const std::array<uint8_t, kReducedCount> EFFECT_REDUCED_TABLE = BuildReducedTable();

// The reference points to static storage and stays valid for the whole run. The range test also
// catches kEffectSkipped, which would come out as a plain cut, so a caller has to check for a skip
// first.
const EffectCase& EffectCaseFor(int effect) {
  return effect >= 0 && effect < kEffectCount ? EFFECT_CASE_TABLE[effect] : kPlainCut;
}

int PlayedEffect(int effect, int mode) {
  // A negative number becomes one past the last effect, which lies outside the reduced range and
  // gets the plain cut from EffectCaseFor.
  const int e = effect < 0 ? kEffectCount : effect;
  if (mode == EFFECT_MODE_REDUCED) {
    // The range is tested before the table is read, because the table covers only 11 to 81.
    if (e >= kReducedFirst && e <= kReducedLast && EFFECT_REDUCED_TABLE[e - kReducedFirst] != 0)
      return EFFECT_REDUCED_TABLE[e - kReducedFirst];
    return e;
  }
  if (mode == EFFECT_MODE_NONE) {
    // Only these two are dropped outright; 72, the other flash, falls through to the next line and
    // is played as 0.
    if (e == 70 || e == 71) return kEffectSkipped;
    return e == 2 ? 2 : 0;
  }
  return e;
}
