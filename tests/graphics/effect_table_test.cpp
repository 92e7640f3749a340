// effect_table_test.cpp: every effect number in every effect mode and both
// pixel formats: presents, waits, the picture left in the window, and what
// the player leaves behind; the mode remapping on its own.
#include <cstring>
#include <tuple>

#include "effect_fixture.h"
#include "effect_level_pattern.h"
#include "graphics/effect_run.h"
#include "graphics/effect_table.h"

namespace {

// Presents and waits of each defined number played in full mode, with the
// rectangle below the status strip and presents costing 10 ms. Per-line
// presents that fall into the strip are not made, hence 47 and 82.
struct Row {
  // The number that plays after PlayedEffect has remapped the request, so a reduced-mode request
  // for 11 is checked against the row for 10.
  int number;
  // The two pixel depths differ in the rows for 47, 48 and 50; elsewhere in the table the counts
  // for 16 and 32 bits agree.
  int presents16, waits16, presents32, waits32;
};

// Numbers without a row, such as 1, 3 to 9 and 32, fall through to kPlainCut in RowFor, so a new
// effect needs a row here as soon as it makes more than one present or waits.
constexpr Row kRows[] = {
    {0, 1, 1, 1, 1},          {2, 1, 1, 1, 1},          {10, 4, 4, 4, 4},
    {11, 8, 8, 8, 8},         {12, 16, 16, 16, 16},     {20, 4, 3, 4, 3},
    {21, 8, 7, 8, 7},         {22, 16, 15, 16, 15},     {23, 32, 31, 32, 31},
    {24, 4, 3, 4, 3},         {25, 1, 0, 1, 0},         {26, 1, 0, 1, 0},
    {27, 1, 0, 1, 0},         {30, 80, 78, 80, 78},     {31, 32, 32, 32, 32},
    {33, 16, 15, 16, 15},     {34, 16, 15, 16, 15},     {35, 32, 31, 32, 31},
    {36, 32, 31, 32, 31},     {40, 20, 20, 20, 20},     {41, 20, 20, 20, 20},
    {42, 33, 32, 33, 32},     {43, 52, 51, 52, 51},     {44, 21, 20, 21, 20},
    {45, 41, 40, 41, 40},     {46, 201, 0, 201, 0},     {47, 760, 0, 123, 128},
    {48, 1056, 0, 80, 80},    {49, 32, 32, 32, 32},     {50, 17, 16, 50, 49},
    {60, 10, 9, 10, 9},       {61, 16, 15, 16, 15},     {70, 1, 0, 1, 0},
    {71, 1, 0, 1, 0},         {72, 32, 0, 32, 0},       {80, 110, 109, 110, 109},
    {81, 119, 118, 119, 118}, {82, 1136, 70, 1136, 70}, {83, 1614, 84, 1614, 84},
    {84, 40, 39, 40, 39},     {85, 40, 39, 40, 39},     {86, 53, 52, 53, 52},
    {87, 53, 52, 53, 52},
};

// Everything else: a copy and one present, no wait.
constexpr Row kPlainCut{88, 1, 0, 1, 0};
// For a skipped effect not even one present is allowed.
constexpr Row kSkipped{kEffectSkipped, 0, 0, 0, 0};

// The skip marker is tested first because it is not a table number; then a linear search, then the
// plain cut. RowFor(5) therefore gives one present and no wait, and the returned row's own number
// is 88, not 5.
const Row& RowFor(int number) {
  if (number == kEffectSkipped) return kSkipped;
  for (const Row& r : kRows)
    if (r.number == number) return r;
  return kPlainCut;
}

// The mode value itself indexes kModes, so this works for the values 0 to 2 only. Mode 1 at 16
// bits becomes "Reduced16"; googletest needs such names to be unique and free of spaces.
std::string ModeAndDepthName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  static const char* const kModes[] = {"Full", "Reduced", "None"};
  return std::string(kModes[std::get<0>(info.param)]) + std::to_string(std::get<1>(info.param));
}

// The parameter is a pair: the effect mode first, the bits per pixel second.
class EveryEffect : public EffectTest,
                    public ::testing::WithParamInterface<std::tuple<int, int>> {};

}  // namespace

// One renderer plays all the numbers in turn, so anything a play leaves behind would show up in
// the surface count or in the next play.
TEST_P(EveryEffect, PresentsWaitsAndTheFinalPicture) {
  const auto [mode, bits] = GetParam();
  Start(bits);
  host_.mode = mode;
  host_.present_cost_ms = 10;
  host_.load_image = LoadLevelPattern;
  // The zeroed parameters matter to the result: the picture expected for 72 below depends on its
  // colours being zero.
  EffectParams params{};
  std::strcpy(params.name, "pattern");

  // Taken before the first play and compared once after the last, so a change by any of the plays
  // is caught.
  const uint32_t source_crc = Crc(PictureOf(*source_));
  const int surfaces = renderer_->SurfaceCount();
  const std::vector<uint32_t> shows_new = Composed(old_screen_, new_picture_);
  std::vector<int> numbers;
  for (int n = 0; n < kEffectCount; ++n) numbers.push_back(n);
  // Numbers past the table and below zero must still return 1; the negative ones are remapped as
  // if they were 88.
  for (int n : {88, 255, -1, -1000}) numbers.push_back(n);

  for (const int requested : numbers) {
    // Without a reset, the picture left by the previous number would be the starting point of this
    // one.
    ResetScreen();
    ASSERT_EQ(Play(requested, &params), 1) << requested;
    const int played = PlayedEffect(requested, mode);
    const Row& row = RowFor(played);
    SCOPED_TRACE(testing::Message() << "effect " << requested << " plays " << played);
    EXPECT_EQ(static_cast<int>(host_.presents.size()),
              bits == 16 ? row.presents16 : row.presents32);
    EXPECT_EQ(host_.music_times.size() % 2, 0u);
    EXPECT_EQ(Waits(), bits == 16 ? row.waits16 : row.waits32);
    for (const SurfaceRect& r : host_.presents) {
      EXPECT_GE(r.y0, 40);  // the status strip is never repainted
      EXPECT_FALSE(IsEmpty(r));
    }

    std::vector<uint32_t> expected;
    if (played == kEffectSkipped || played == 72) {
      expected = old_screen_;  // 72 with zero colours screens with black: nothing changes
    } else if (played >= 25 && played <= 27) {
      // The levels are 64, 128 and 192 for 25, 26 and 27: these cross-fades stop part way, so the
      // old picture stays mixed into the result.
      const int level = 64 * (played - 24);
      expected = OldWith(
          [&](DrawSurface& s) { s.BltAlphaLevel(0, 40, source_, &kEffectDefaultRect, level); });
    } else if (played == 71) {
      // ScreenColor gets no rectangle and so brightens the whole surface; the result is then
      // composed with the old screen like the new picture is.
      expected =
          Composed(old_screen_, OldWith([](DrawSurface& s) { s.ScreenColor(0xFFFFFF, nullptr); }));
    } else {
      expected = shows_new;
    }
    // Checksums are compared so that a mismatch prints two numbers rather than a whole screen of
    // pixels.
    EXPECT_EQ(Crc(host_.WindowPicture()), Crc(expected));

    EXPECT_EQ(player_.busy(), 0);
    EXPECT_EQ(player_.work()->Width(), 0);  // the work pixels are released
    EXPECT_EQ(renderer_->SurfaceCount(), surfaces);
  }
  EXPECT_EQ(Crc(PictureOf(*source_)), source_crc);  // the source is never changed
}

INSTANTIATE_TEST_SUITE_P(ModesAndDepths, EveryEffect,
                         ::testing::Combine(::testing::Values(EFFECT_MODE_FULL, EFFECT_MODE_REDUCED,
                                                              EFFECT_MODE_NONE),
                                            ::testing::Values(16, 32)),
                         ModeAndDepthName);

// Checks the remapping without a player. The two reduced-mode lists share no number, and a number
// in neither list must come back unchanged.
TEST(EffectRemap, ReducedAndNoneModes) {
  const int to_dissolve[] = {11, 12, 31, 32, 40, 41, 42, 50, 60, 61, 80, 81};
  const int to_cross_fade[] = {21, 22, 23, 30, 46, 47, 48};
  for (int n = -5; n < 300; ++n) {
    // Negative numbers turn into 88 before the mode is applied, while large ones such as 299 keep
    // their value.
    const int unknown = n < 0 ? 88 : n;
    int reduced = unknown;
    for (int d : to_dissolve)
      if (n == d) reduced = 10;
    for (int c : to_cross_fade)
      if (n == c) reduced = 20;
    EXPECT_EQ(PlayedEffect(n, EFFECT_MODE_REDUCED), reduced) << n;
    // Without effects, 2 stays itself, 70 and 71 are dropped, and the rest, 72 and negative
    // numbers included, become 0.
    const int none = (n == 70 || n == 71) ? kEffectSkipped : n == 2 ? 2 : 0;
    EXPECT_EQ(PlayedEffect(n, EFFECT_MODE_NONE), none) << n;
    // The modes 3, 255 and -1 are not defined ones and must act like full mode.
    for (int mode : {EFFECT_MODE_FULL, 3, 255, -1})
      EXPECT_EQ(PlayedEffect(n, mode), unknown) << n << " mode " << mode;
  }
}

// Both ends of a range are inclusive, and the ranges follow one another without a gap from 0 to
// 1000; keep it so when a number changes family, or it drops out of the check.
TEST(EffectRemap, CaseTableFamilies) {
  struct Case {
    int first, last;
    EffectFamily family;
  } cases[] = {
      {0, 0, EFFECT_CUT_REDRAW},
      {1, 1, EFFECT_CUT},
      {2, 2, EFFECT_CUT},
      {3, 9, EFFECT_CUT},
      {10, 12, EFFECT_DISSOLVE},
      {13, 19, EFFECT_CUT},
      {20, 27, EFFECT_CROSS_FADE},
      {28, 29, EFFECT_CUT},
      {30, 31, EFFECT_BLUR},
      {32, 32, EFFECT_CUT},
      {33, 36, EFFECT_ROTATE},
      {37, 39, EFFECT_CUT},
      {40, 41, EFFECT_BLINDS},
      {42, 42, EFFECT_RANDOM_TILES},
      {43, 43, EFFECT_STRIPS},
      {44, 44, EFFECT_CURTAIN},
      {45, 45, EFFECT_BAND_CURTAIN},
      {46, 46, EFFECT_TIMED_FADE},
      {47, 48, EFFECT_SOFT_WIPE},
      {49, 49, EFFECT_COLUMN_WIPE},
      {50, 50, EFFECT_PATTERN_WIPE},
      {51, 59, EFFECT_CUT},
      {60, 61, EFFECT_MOSAIC},
      {62, 69, EFFECT_CUT},
      {70, 70, EFFECT_SHAKE},
      {71, 72, EFFECT_FLASH},
      {73, 79, EFFECT_CUT},
      {80, 83, EFFECT_BAND_FADE},
      {84, 87, EFFECT_SLIDE},
      {88, 1000, EFFECT_CUT},
  };
  for (const Case& c : cases)
    for (int n = c.first; n <= c.last; ++n) EXPECT_EQ(EffectCaseFor(n).family, c.family) << n;
  // Only 2 of the cuts has a paced frame.
  EXPECT_EQ(EffectCaseFor(2).count, 1);
  // This agrees with the play counts above: 2 has a row with one wait, while 1 falls back to the
  // plain cut with none.
  EXPECT_EQ(EffectCaseFor(1).count, 0);
}
