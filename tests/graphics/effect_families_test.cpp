// effect_families_test.cpp: what particular families draw frame by frame:
// cross-fade levels, rotation angles, the timed fade's edge, the blur, the pattern
// wipe, mosaic blocks, shake offsets, the flashes, slides and wipes.
#include <cstring>

#include "effect_fixture.h"

namespace {

// Plays one effect at a time and compares what it shows with a picture worked out here, built
// either with DrawSurface calls on a fresh old picture or pixel by pixel from the noise function.
// Start sets up the renderer, player and both pictures. keep_frames or keep_screens must be set
// before Play, since the host stores pictures only as presents happen. ResetScreen goes between
// two plays in one test, because an effect leaves its result on the screen and its records in the
// host. Rows above 40 are the strip that these plays leave as it was.
constexpr SurfaceRect kArea = kEffectDefaultRect;

constexpr uint32_t Grey(uint32_t c) { return c | (c << 8) | (c << 16); }

// The raw pixels of the two pictures (see FillNoise).
uint32_t Raw(uint32_t seed, int x, int y, bool rgb555) {
  // The index has to be the one FillNoise uses, row times width plus column, or the pixel worked
  // out here belongs to another place. Seed 1 is the old picture and seed 2 the new one.
  const uint32_t v = NoiseAt(seed, static_cast<uint32_t>(y * kW + x));
  return rgb555 ? (v & 0x7FFF) : (v & 0x00FFFFFF);
}

// Channel by channel: (n * wn + o * wo) >> shift, on 8-bit or 5-bit channels.
uint32_t Mixed(uint32_t n, uint32_t o, uint32_t wn, uint32_t wo, bool rgb555) {
  // Weights should add up to at most 1 << shift, or a channel spills into its neighbour. With 256
  // and 0 a channel comes back exactly; with 255 and 0 it loses one, as 200 * 255 >> 8 = 199.
  const int bits = rgb555 ? 5 : 8, shift = rgb555 ? 5 : 8;
  const uint32_t mask = (1u << bits) - 1;
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t a = (n >> (bits * c)) & mask, b = (o >> (bits * c)) & mask;
    out |= ((a * wn + b * wo) >> shift) << (bits * c);
  }
  return out;
}

// Kept pictures hold window pixels, so a 5-bit result has to be widened before it is compared, and
// only after the mixing, which rounds on 5-bit channels.
uint32_t Widened(uint32_t raw, bool rgb555) {
  return rgb555 ? platform::Rgb555ToXrgb(static_cast<uint16_t>(raw)) : raw;
}

// Compares rows y0 up to but not including y1. Both pictures must be kW wide and hold at least y1
// rows, as this form of std::equal checks no length.
bool RowsEqual(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int y0, int y1) {
  return std::equal(a.begin() + static_cast<ptrdiff_t>(y0) * kW,
                    a.begin() + static_cast<ptrdiff_t>(y1) * kW,
                    b.begin() + static_cast<ptrdiff_t>(y0) * kW);
}

// The parameter is the depth handed to Start: 16 picks Renderer16, any other value Renderer32.
class EffectDepth : public EffectTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(EffectDepth, CrossFadesShowEachLevelThenTheNewPicture) {
  Start(GetParam());
  host_.keep_frames = true;
  struct Case {
    int effect;
    std::vector<int> levels;
  } cases[] = {{20, {64, 128, 192}}, {21, {32, 64, 96, 128, 160, 192, 224}}};
  for (const Case& c : cases) {
    ResetScreen();
    Play(c.effect);
    // Stops the test before the loop indexes frames that were not recorded. The extra frame is the
    // finished new picture.
    ASSERT_EQ(host_.frames.size(), c.levels.size() + 1) << c.effect;
    for (size_t k = 0; k < c.levels.size(); ++k) {
      // Each level is blended onto a fresh old picture, so the levels must not build on each
      // other: 128 laid over a frame already at 64 would show 5/8 of the new picture instead of
      // half.
      const auto expected =
          OldWith([&](DrawSurface& s) { s.BltAlphaLevel(0, 40, source_, &kArea, c.levels[k]); });
      EXPECT_EQ(Crc(host_.frames[k]), Crc(expected)) << c.effect << " level " << c.levels[k];
    }
    EXPECT_EQ(Crc(host_.frames.back()), Crc(Composed(old_screen_, new_picture_)));
  }
}

TEST_P(EffectDepth, RotationsTurnByTheirAngles) {
  Start(GetParam());
  host_.keep_screens = true;
  struct Case {
    int effect, frames;
    int degrees[4];
  } cases[] = {
      {33, 15, {-20, -39, -64, -95}}, {34, 15, {20, 39, 64, 95}}, {35, 31, {-20, -36, -56, -80}}};
  for (const Case& c : cases) {
    ResetScreen();
    Play(c.effect);
    ASSERT_EQ(static_cast<int>(host_.screens.size()), c.frames + 1);
    // saved stays the unturned old picture, while expected is drawn anew for each frame. The
    // angles are therefore totals from the start, not steps from the frame before.
    DrawSurface* expected = NewOldPicture();
    DrawSurface* saved = NewOldPicture();
    for (int k = 1; k <= 4; ++k) {
      saved->Rotate(expected, static_cast<float>(c.degrees[k - 1]) * 0.01745f, 0);
      // The blend rises evenly and would reach 256 one frame past the last: with 15 frames the
      // levels are 16, 32, 48 and 64, with 31 frames 8, 16, 24 and 32.
      expected->BltAlphaLevel(0, 40, source_, &kArea, k * 256 / (c.frames + 1));
      EXPECT_EQ(Crc(host_.screens[k - 1]), Crc(PictureOf(*expected))) << c.effect << " frame " << k;
    }
    renderer_->DestroySurface(expected);
    renderer_->DestroySurface(saved);
    EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
  }
}

TEST_P(EffectDepth, TimedFadeMovesADiagonalEdgeAndEndsAsTheNewPicture) {
  Start(GetParam());
  const bool low = rgb555();
  host_.present_cost_ms = 10;  // pass k is drawn 10 k ms into the effect
  host_.keep_screens = true;
  Play(46);
  ASSERT_EQ(host_.screens.size(), 201u);
  // The last pass already shows the new picture everywhere.
  EXPECT_TRUE(RowsEqual(host_.screens[199], new_picture_, 40, kH));
  // Half-way (E = 1024 or 912), row 400: new left of the edge, a ramp of
  // 256 or 32 columns, old beyond.
  const std::vector<uint32_t>& half = host_.screens[100];
  // The edge is diagonal because each row down moves it one column to the left. At row 400 it is
  // at 624 with a ramp up to 880, or in 16 bits at 512 with a ramp up to 544.
  const int y = 400, edge = (low ? 912 : 1024) - y, ramp = low ? 32 : 256;
  for (int x : {edge - 5, edge, edge + ramp / 4, edge + ramp - 1, edge + ramp, edge + ramp + 50}) {
    const uint32_t n = Raw(2, x, y, low), o = Raw(1, x, y, low);
    // Left of the edge this wraps to a huge value, which does no harm because j is read only for
    // columns inside the ramp.
    const uint32_t j = static_cast<uint32_t>(x - edge);
    // The new picture's weight falls from the whole ramp at the edge to 1 in its last column. A
    // quarter of the way in, the weights are 192 and 64 of 256, or 24 and 8 of 32.
    const uint32_t raw = x < edge ? n : x >= edge + ramp ? o : Mixed(n, o, ramp - j, j, low);
    EXPECT_EQ(half[y * kW + x], Widened(raw, low)) << "x " << x;
  }
}

TEST_P(EffectDepth, BlurFadeShowsTheBlurredMixOfTheWholeOldPicture) {
  Start(GetParam());
  const bool low = rgb555();
  host_.keep_screens = true;
  Play(30);
  ASSERT_EQ(host_.screens.size(), 80u);
  // B1: the whole old screen with the new picture mixed in at 15/256.
  const std::vector<uint32_t> mix =
      OldWith([&](DrawSurface& s) { s.BltAlphaLevel(0, 40, source_, &kEffectDefaultRect, 15); });
  const auto channel = [&](uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; };
  const std::vector<uint32_t>& shown = host_.screens[15];  // the blur alone
  for (int y : {0, 39, 40, 41, 44, 45, 400, 763, 767})
    for (int x : {0, 1, 4, 5, 6, 511, 1018, 1019, 1023}) {
      // In the 32-bit format the blurred pixels carry 0xFF in their top byte. Shown passes that
      // byte through, so the comparison has to include it.
      uint32_t expected = low ? 0 : 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0, count = 0;
        // Takes every second pixel of a 10 x 10 box, so 25 samples away from the borders. The
        // start is clamped before stepping: column 0 uses 0, 2 and 4, and column 4 uses 0 to 8. At
        // row 40 the samples begin at row 35, so the strip above the effect's area flows into the
        // blur.
        for (int sy = std::max(y - 5, 0); sy < std::min(y + 5, kH); sy += 2)
          for (int sx = std::max(x - 5, 0); sx < std::min(x + 5, kW); sx += 2, ++count)
            sum += low ? channel(mix[sy * kW + sx], c) >> 3 : channel(mix[sy * kW + sx], c);
        // The mean is rounded up: a sum of 26 over 25 samples gives 2. In 16 bits the sum is taken
        // on 5-bit channels, so the rounding happens at that precision too.
        const uint32_t mean = (sum + count - 1) / count;
        expected |= low ? (mean << 5 * c) : (mean << 8 * c);
      }
      if (low) expected = platform::Rgb555ToXrgb(static_cast<uint16_t>(expected));
      if (y >= 40) {
        EXPECT_EQ(shown[y * kW + x], expected) << x << "," << y;
      }
    }
}

TEST_P(EffectDepth, PatternWipeFollowsTheLevelsOfASmallPattern) {
  Start(GetParam());
  const bool low = rgb555();
  // 512 x 384: level 0 on the left half, 1 on the right; the rest of the
  // screen is outside the pattern.
  host_.load_image = [](Surface* into, const char*) {
    // The bits above the level are set on purpose: a player that took more than the lowest channel
    // as the level would fail here.
    into->Create(512, 384);
    void* bits = into->Lock();
    for (int y = 0; y < 384; ++y)
      for (int x = 0; x < 512; ++x) {
        // Pitch counts pixels here, not bytes, since the index is applied to a typed pointer.
        const size_t at = static_cast<size_t>(y) * into->Pitch() + x;
        if (into->PixelFormat() == PIXEL_FORMAT_RGB555)
          static_cast<uint16_t*>(bits)[at] =
              static_cast<uint16_t>(x < 256 ? 0x7FE0 : 0x7FE1);  // blue 0, 1
        else
          static_cast<uint32_t*>(bits)[at] = x < 256 ? 0xFFFF00u : 0xFFFF01u;
      }
    return 1;
  };
  host_.keep_screens = true;
  EffectParams params{};
  std::strcpy(params.name, "wipe");
  const uint32_t start = platform::TimeGetTime();
  Play(50, &params);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"load wipe"});
  const int frames = low ? 16 : 49;
  ASSERT_EQ(static_cast<int>(host_.screens.size()), frames + 1);
  EXPECT_EQ(host_.present_times[1] - start, low ? 80u : 41u);
  // One column for level 0, one for level 1 and one past the pattern's 512 columns, on a row
  // inside its 384.
  const int x0 = 100, x1 = 300, outside = 700, y = 200;
  for (int f = 0; f < frames; ++f) {
    const std::vector<uint32_t>& s = host_.screens[f];
    const auto n = [&](int x) { return Raw(2, x, y, low); };
    const auto o = [&](int x) { return Raw(1, x, y, low); };
    const auto at = [&](int x, uint32_t raw) {
      EXPECT_EQ(s[y * kW + x], Widened(raw, low)) << "frame " << f << " x " << x;
    };
    if (low) {
      // In 16 bits a pixel changes in one step, in the frame numbered like its level.
      at(x0, n(x0));
      at(x1, f >= 1 ? n(x1) : o(x1));
    } else {
      const auto fade = [&](int x, int since) {
        // A pixel starts to fade in the frame numbered like its level and gains 16 a frame: four
        // frames on, the weights are 64 and 191. The cap stops 16 * 16 = 256 at 255. As the
        // weights add up to 255, even a weight of 0 differs from the untouched old pixel by up to
        // one per channel.
        const uint32_t a = since < 0 ? 0 : std::min<uint32_t>(16u * since, 255u);
        return since < 0 ? o(x) : Mixed(n(x), o(x), a, 255 - a, false);
      };
      at(x0, fade(x0, f));
      at(x1, fade(x1, f - 1));
    }
    // Pixels the pattern does not cover keep the old picture through all the frames and change
    // only with the final copy.
    at(outside, o(outside));
  }
  EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
}

TEST_P(EffectDepth, PatternWipeWithoutAUsablePatternIsACopy) {
  Start(GetParam());
  host_.load_image = [](Surface*, const char*) { return 0; };
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {
      {"missing", true}, {"\x83\x5c", true},  // a trail byte 0x5C is no separator
      {"../up", false},  {"a/b", false},     {"a\\b", false},
      {"c:x", false},    {"x..y", false},    {"", false},
  };
  for (const Case& c : cases) {
    ResetScreen();
    EffectParams params{};
    std::strcpy(params.name, c.name);
    Play(50, &params);
    // Refused names must not reach the loader at all, while the others reach it once and fail
    // there. Both end as a single present without a wait.
    EXPECT_EQ(host_.calls.size(), c.loads ? 1u : 0u) << c.name;
    EXPECT_EQ(host_.presents.size(), 1u);
    EXPECT_EQ(Waits(), 0);
    EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
  }
  // A name that fills its field without an end, and no record at all.
  ResetScreen();
  EffectParams unended;
  // Fills the whole record, so the name field holds no terminating zero and a search for its end
  // has to stop at the field's size.
  std::memset(&unended, 'a', sizeof unended);
  Play(50, &unended);
  Play(50, nullptr);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
}

TEST_P(EffectDepth, MosaicsGrowOverTheOldPictureAndShrinkOverTheNew) {
  Start(GetParam());
  host_.keep_screens = true;
  struct Case {
    int effect;
    std::vector<int> old_blocks, new_blocks;
    uint32_t old_interval, new_interval;
  } cases[] = {
      {60, {8, 16, 32, 64}, {128, 64, 32, 16, 8}, 30, 30},
      {61, {2, 4, 8, 16, 32, 64, 128, 256}, {256, 128, 64, 32, 16, 8, 4}, 160, 100},
  };
  for (const Case& c : cases) {
    ResetScreen();
    const uint32_t start = platform::TimeGetTime();
    Play(c.effect);
    const size_t frames = c.old_blocks.size() + c.new_blocks.size();
    ASSERT_EQ(host_.screens.size(), frames + 1);
    size_t k = 0;
    for (int block : c.old_blocks) {
      // Each block size is applied to an untouched old picture, not to the coarser or finer frame
      // before it.
      const auto expected = OldWith([&](DrawSurface& s) { s.Mosaic(block, &kArea, 1, 0, 0); });
      EXPECT_EQ(Crc(host_.screens[k]), Crc(expected)) << c.effect << " old block " << block;
      EXPECT_EQ(host_.present_times[k] - start, c.old_interval * k);
      ++k;
    }
    for (size_t i = 0; i < c.new_blocks.size(); ++i, ++k) {
      // The new picture's mosaic is made over the old screen so that the rows above 40 match as
      // well. Its last two arguments are kW and kH where the old picture's are 0 and 0.
      const auto expected = OldWith([&](DrawSurface& s) {
        s.Blt(0, 40, source_, &kArea);
        s.Mosaic(c.new_blocks[i], &kArea, 1, kW, kH);
      });
      EXPECT_EQ(Crc(host_.screens[k]), Crc(expected))
          << c.effect << " new block " << c.new_blocks[i];
      // Counted from the first new-picture frame, so the length of the change-over itself is not
      // checked.
      EXPECT_EQ(host_.present_times[k] - host_.present_times[c.old_blocks.size()],
                c.new_interval * i);
    }
    EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
  }
}

TEST_P(EffectDepth, ShakeDrawsTheOldPictureAtSeededEvenOffsetsOnBlack) {
  Start(GetParam());
  const bool low = rgb555();
  host_.keep_frames = true;
  // Seeded after Start and right before the effect, so that the player's draws begin at the same
  // place as the copy of the generator below.
  platform::SeedRandom(777);
  uint32_t x = 777;
  const auto next = [&] {
    x = x * 214013u + 2531011u;
    return static_cast<int>((x >> 16) & 0x7FFF);
  };
  EffectParams params{};
  params.p0 = 10;   // vertical
  params.p1 = 6;    // horizontal
  params.p2 = 20;   // ms per frame
  params.p3 = 100;  // ms in all: frames at 0, 20, 40, 60 and 80
  Play(70, &params);
  ASSERT_EQ(host_.frames.size(), 6u);
  for (size_t f = 0; f < 5; ++f) {
    // Two draws a frame, the vertical one first; swapping them would mismatch every later frame.
    // Ten steps of 2 from -10 end at 8, and six from -6 end at 4.
    const int v = (next() % 10) * 2 - 10;
    const int h = (next() % 6) * 2 - 6;
    EXPECT_TRUE(v % 2 == 0 && v >= -10 && v <= 8 && h >= -6 && h <= 4);
    for (int y : {40, 41, 47, 400, 760, 767})
      for (int xx : {0, 3, 5, 512, 1019, 1023}) {
        // Goes back from the screen pixel to the old picture's pixel. What would come from above
        // row 40 counts as outside and is black: with v = 8, row 41 asks for row 33.
        const int sx = xx - h, sy = y - v;
        const bool inside = sx >= 0 && sx < kW && sy >= 40 && sy < kH;
        EXPECT_EQ(host_.frames[f][y * kW + xx], inside ? Widened(Raw(1, sx, sy, low), low) : 0u)
            << "frame " << f << " at " << xx << "," << y;
      }
  }
  EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
  // Without a usable interval the shake still sleeps between frames.
  for (int interval : {0, -5}) {
    ResetScreen();
    params.p2 = interval;
    Play(70, &params);
    EXPECT_EQ(host_.presents.size(), 11u)
        << interval;  // 10 ms apart for 100 ms, then the new picture
  }
}

TEST_P(EffectDepth, TimedFlashStepsItsColourAndPollsWithTheMusicServiced) {
  Start(GetParam());
  host_.keep_frames = true;
  EffectParams params{};
  params.p0 = 640;  // 20 ms a step
  params.p1 = params.p2 = params.p3 = 255;
  const uint32_t start = platform::TimeGetTime();
  Play(72, &params);
  ASSERT_EQ(host_.frames.size(), 32u);
  for (int k = 1; k <= 31; ++k) {
    // The step is -255 / 32 cut to -7, so frame 1 shows 248 and frame 31 only 38. The last frame
    // has to set the end colour itself instead of adding one more step.
    const uint32_t c = 255 - 7 * k;
    if (k == 1 || k == 16 || k == 31) {
      const auto expected =
          Composed(old_screen_, OldWith([&](DrawSurface& s) { s.ScreenColor(Grey(c), nullptr); }));
      EXPECT_EQ(Crc(host_.frames[k - 1]), Crc(expected)) << k;
    }
    EXPECT_EQ(host_.present_times[k - 1] - start, 20u * (k - 1));
  }
  EXPECT_EQ(Crc(host_.frames.back()), Crc(old_screen_));  // the end colour black changes nothing
  // At least 19 services in each 20 ms gap, so the wait polls about once a millisecond instead of
  // sleeping through.
  EXPECT_GE(host_.music_times.size(), 31u * 19u);

  // Colours outside 0..255 are clamped.
  ResetScreen();
  // Clears p0 too, and with no duration the first frame shows the start colour itself, not one
  // step past it. p1 to p3 fill the colour from its low byte upwards, and p4 to p6 do the same for
  // the end colour.
  params = EffectParams{};
  params.p1 = 400, params.p2 = -50, params.p3 = 128;
  params.p4 = -100, params.p5 = 300, params.p6 = 128;
  Play(72, &params);
  const uint32_t end = 0 | (255u << 8) | (128u << 16);
  EXPECT_EQ(Crc(host_.frames.front()), Crc(Composed(old_screen_, OldWith([](DrawSurface& s) {
                                                      s.ScreenColor(0xFF | (128u << 16), nullptr);
                                                    }))));
  EXPECT_EQ(
      Crc(host_.frames.back()),
      Crc(Composed(old_screen_, OldWith([&](DrawSurface& s) { s.ScreenColor(end, nullptr); }))));
}

TEST_P(EffectDepth, SteppedFlashGoesToWhite) {
  Start(GetParam());
  host_.keep_frames = true;
  const auto white =
      Composed(old_screen_, OldWith([](DrawSurface& s) { s.ScreenColor(0xFFFFFF, nullptr); }));
  EffectParams params{};
  params.p0 = 16;  // below 32: no steps
  Play(71, &params);
  ASSERT_EQ(host_.frames.size(), 1u);
  EXPECT_EQ(Crc(host_.frames[0]), Crc(white));
  ResetScreen();
  params.p0 = 320;
  Play(71, &params);
  ASSERT_EQ(host_.frames.size(), 33u);
  EXPECT_EQ(Waits(), 32);
  const auto grey =
      Composed(old_screen_, OldWith([](DrawSurface& s) { s.ScreenColor(Grey(80), nullptr); }));
  // Ten steps to 80 make 8 a step. Thirty-two steps would come to 256, past what a channel holds,
  // so the last frame is compared with plain white.
  EXPECT_EQ(Crc(host_.frames[10]), Crc(grey));
  EXPECT_EQ(Crc(host_.frames.back()), Crc(white));
}

TEST_P(EffectDepth, SlidesPushTheOldPictureWithoutAGap) {
  Start(GetParam());
  host_.keep_frames = true;
  Play(86);  // from the left
  // The picture has moved 20 columns a frame, 200 by now: the new picture's last 200 columns fill
  // the left and old column 0 follows directly. The reference ends with ResetScreen, which clears
  // the frames.
  const std::vector<uint32_t>& f10 = host_.frames[10];
  for (int y : {40, 300, 767}) {
    EXPECT_EQ(f10[y * kW + 0], new_picture_[y * kW + 824]);
    EXPECT_EQ(f10[y * kW + 199], new_picture_[y * kW + 1023]);
    EXPECT_EQ(f10[y * kW + 200], old_screen_[y * kW + 0]);
    EXPECT_EQ(f10[y * kW + 1023], old_screen_[y * kW + 823]);
  }
  ResetScreen();
  Play(84);  // from the top
  for (int k : {3, 20, 38}) {
    const std::vector<uint32_t>& f = host_.frames[k];
    const int s = 20 * k;
    // Looks only at the two rows at the seam. With s = 60, row 59 is the new picture's row 767 and
    // row 60 the old picture's row 0, so the old picture moves with its top strip included.
    for (int y = std::max(40, s - 1); y <= std::min(kH - 1, s); ++y)
      EXPECT_EQ(f[y * kW + 7],
                y < s ? new_picture_[(kH - s + y) * kW + 7] : old_screen_[(y - s) * kW + 7])
          << "frame " << k << " row " << y;
  }
  EXPECT_TRUE(RowsEqual(host_.WindowPicture(), new_picture_, 40, kH));
}

TEST_P(EffectDepth, WipesAndCurtainsInTheirOrder) {
  Start(GetParam());
  Play(49);
  ASSERT_EQ(host_.presents.size(), 32u);
  // Strips 32 columns wide go from right to left, 1024 / 32 = 32 presents, and no present of the
  // whole area follows them.
  EXPECT_EQ(host_.presents.front(), (SurfaceRect{992, 40, 1024, 768}));
  EXPECT_EQ(host_.presents.back(), (SurfaceRect{0, 40, 32, 768}));

  ResetScreen();
  host_.keep_frames = true;
  Play(45);
  // Rows 600 to 767 are no band's: they change with the final copy only.
  ASSERT_EQ(host_.frames.size(), 41u);
  EXPECT_TRUE(RowsEqual(host_.frames[39], old_screen_, 600, kH));
  // Makes sure the bands did draw something, as the check above would also pass if nothing had
  // changed.
  EXPECT_FALSE(RowsEqual(host_.frames[39], old_screen_, 40, 600));
  EXPECT_TRUE(RowsEqual(host_.frames[40], new_picture_, 40, kH));

  ResetScreen();
  Play(43);
  // After frame k the strips from the left reach 16 k, those from the right 792 - 16 k.
  const std::vector<uint32_t>& f24 = host_.frames[24];
  // Frame 24 has just drawn columns 384 and 792 - 384 = 408. By the same rule 392 waits for frame
  // 25 and 800 for frame 50, so both are still old.
  EXPECT_EQ(f24[400 * kW + 384], new_picture_[400 * kW + 384]);
  EXPECT_EQ(f24[400 * kW + 392], old_screen_[400 * kW + 392]);
  EXPECT_EQ(f24[400 * kW + 408], new_picture_[400 * kW + 408]);
  EXPECT_EQ(f24[400 * kW + 800], old_screen_[400 * kW + 800]);
}

// Runs each test once per renderer, which is why the expected numbers above often come in pairs.
INSTANTIATE_TEST_SUITE_P(Depths, EffectDepth, ::testing::Values(16, 32));
