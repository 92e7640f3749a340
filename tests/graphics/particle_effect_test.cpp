// particle_effect_test.cpp: the weather on the fake clock with a seeded
// generator: starting, refreshing and running out, the streak and sprite
// pictures, the squares put back, and a checksum of every type.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "graphics/particle_effect.h"
#include "picture_host_fake.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// Drives the weather effect frame by frame against a fake host and compares screen pixels with
// values worked out here or with stored checksums. A frame is Update, which draws the rain, then
// DrawSprites, which draws flakes and petals, then Draw, which puts the clean picture back. Tests
// that look at particles therefore read the screen between DrawSprites and Draw. The clean picture
// is the effect's background surface, taken from the screen at a start or refresh, and expected
// pixels are blended over it. The fake clock moves only when a test advances it.
constexpr uint32_t kRed = 0xF80000, kBlue = 0x0000F8, kWhite = 0xFFFFFF;

// Gives each sheet column its own colour, so a petal drawn from the wrong column is noticed. The
// mask clears carries between bytes: column 7 gives 0x081020 * 8 = 0x408100, masked to 0x408000.
// With the low three bits zero, the colour also loses nothing in RGB555.
uint32_t PetalColour(int32_t column) {
  return (0x081020u * static_cast<uint32_t>(column + 1)) & 0xF8F8F8u;
}
// A colour that changes with both coordinates, so a misplaced copy shows. Red may spill past bit
// 23, which Paint and SetPixelAt cut off: Clean(100, 50) is 0x012C3296 and is painted as 0x2C3296.
uint32_t Clean(int32_t x, int32_t y) {
  return static_cast<uint32_t>((x * 3) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
}

// The parameter picks the renderer: true for 16-bit pixels, false for 32-bit ones.
class ParticleEffectTest : public ::testing::TestWithParam<bool> {
 protected:
  // The pictures are registered before Create because the fake's LoadPicture fails for a name it
  // does not know.
  void SetUp() override {
    // The white left half serves as the mask and the right half holds two 16 x 16 looks, red above
    // blue.
    host_.pictures["ef_snow"] = {32, 32, [](int32_t x, int32_t y) {
                                   return x < 16 ? kWhite : y < 16 ? kRed : kBlue;
                                 }};
    // Fourteen columns of 16 pixels: the colour in the upper half, its all-white mask in the
    // lower. The larger sheet below has the same layout with 24-pixel columns.
    host_.pictures["p_roses"] = {
        224, 32, [](int32_t x, int32_t y) { return y >= 16 ? kWhite : PetalColour(x / 16); }};
    host_.pictures["p_rosel"] = {
        336, 48, [](int32_t x, int32_t y) { return y >= 24 ? kWhite : PetalColour(x / 24); }};
    // White left of x = 400 and black from there on, so one picture tests both hidden and visible
    // petals.
    host_.pictures["mask"] = {1024, 768, [](int32_t x, int32_t) { return x < 400 ? kWhite : 0u; }};
    effect_.SetHost(&host_);
    ASSERT_EQ(effect_.Create(), 1);
    Paint(host_.Screen(), Clean);
    // A fixed seed makes particle positions, and with them the pixels under test, repeat from run
    // to run.
    platform::SeedRandom(20240601);
  }
  // Released here, while host_ and its renderer still exist.
  void TearDown() override { effect_.Release(); }

  // The order matters: Draw comes last, so between two frames the screen holds the clean picture
  // again. The default step equals the 10 ms timer period that Start sets.
  void Frame(uint32_t ms = 10) {
    effect_.Update();
    effect_.DrawSprites();
    effect_.Draw();
    clock_->Advance(ms);
  }
  int ActiveFlakes() const {
    int n = 0;
    for (int i = 0; i < kParticleCount; ++i) n += effect_.Flake(i).active;
    return n;
  }
  int ActivePetals() const {
    int n = 0;
    for (int i = 0; i < kParticleCount; ++i) n += effect_.GetPetal(i).active;
    return n;
  }
  // Runs frames until at least n particles are out (bounded).
  void RunUntil(int n, bool petals, uint32_t ms) {
    // The bound keeps a weather type that makes too few particles from looping for ever. A failed
    // ASSERT_GE leaves this helper only; the calling test runs on.
    for (int k = 0; k < 5000 && (petals ? ActivePetals() : ActiveFlakes()) < n; ++k) Frame(ms);
    ASSERT_GE(petals ? ActivePetals() : ActiveFlakes(), n);
  }
  uint32_t ScreenSum() { return SurfaceChecksum(host_.Screen()); }
  // Comparable with ScreenSum because both surfaces have the same size and pixel format.
  uint32_t CleanSum() { return SurfaceChecksum(effect_.background()); }

  // Members are destroyed in reverse order, so the effect goes before the host it points to, and
  // the fake clock goes last.
  platform::ScopedFakeClock clock_{1000};
  FakePictureHost host_{GetParam()};
  ParticleEffect effect_;
};

TEST_P(ParticleEffectTest, TimerZeroTicksFasterWhileWeatherRuns) {
  host_.calls.clear();
  // Stopping weather that is not running must not touch the timer.
  effect_.Stop();  // idle: nothing
  EXPECT_TRUE(host_.calls.empty());
  effect_.Start(2);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"kill 0", "set 0 10"}));
  effect_.Stop();
  EXPECT_EQ(host_.calls.back(), "set 0 25");
  EXPECT_EQ(effect_.type(), 0);
}

TEST_P(ParticleEffectTest, StartMinusOneRefreshesTheCleanPictureOnly) {
  effect_.Start(3);
  RunUntil(3, false, 20);
  SnowFlake before[kParticleCount];
  for (int i = 0; i < kParticleCount; ++i) before[i] = effect_.Flake(i);
  // Swapping the coordinates gives a picture that differs from the first, so equal checksums prove
  // that a new copy was taken.
  Paint(host_.Screen(), [](int32_t x, int32_t y) { return Clean(y, x); });
  host_.calls.clear();
  effect_.Start(-1);
  EXPECT_EQ(CleanSum(), ScreenSum());
  EXPECT_EQ(effect_.type(), 3);
  // No calls means that the refresh neither rearmed the timer nor loaded pictures again.
  EXPECT_TRUE(host_.calls.empty());
  for (int i = 0; i < kParticleCount; ++i) {
    EXPECT_EQ(effect_.Flake(i).active, before[i].active) << i;
    EXPECT_EQ(effect_.Flake(i).x, before[i].x) << i;
    EXPECT_EQ(effect_.Flake(i).y, before[i].y) << i;
  }
}

TEST_P(ParticleEffectTest, RequestStopLetsTheFlakesRunOutThenStops) {
  // Taken before any flake exists; the same sum must return once the weather has ended.
  const uint32_t clean = ScreenSum();
  effect_.Start(3);
  RunUntil(5, false, 20);
  effect_.RequestStop();
  int last = ActiveFlakes(), frames_after = 0;
  while (effect_.type() != 0 && frames_after < 5000) {
    Frame(20);
    ++frames_after;
    // The count may stay or fall but not rise, which would mean that a new flake was made.
    ASSERT_LE(ActiveFlakes(), last) << "a flake was made after the stop request";
    last = ActiveFlakes();
  }
  EXPECT_GT(frames_after, 1);  // the falling flakes kept going for a while
  EXPECT_EQ(effect_.type(), 0);
  // The request is cleared together with the type, so it cannot end the next weather that starts.
  EXPECT_EQ(effect_.stop_requested(), 0);
  EXPECT_EQ(ScreenSum(), clean);
  EXPECT_EQ(host_.calls.back(), "set 0 25");
}

TEST_P(ParticleEffectTest, RainStopsAtTheFirstFrameAfterTheRequest) {
  const uint32_t clean = ScreenSum();
  effect_.Start(1);
  Frame();
  effect_.RequestStop();
  effect_.Update();
  effect_.DrawSprites();  // rain draws no sprites: the weather stops here
  EXPECT_EQ(effect_.type(), 0);
  // Draw was not called in this frame, so the stop itself must have removed the streaks.
  EXPECT_EQ(ScreenSum(), clean);
}

TEST_P(ParticleEffectTest, TypesWithoutParticlesOnlyRefreshTheMessageArea) {
  effect_.Start(12);
  const uint32_t before = CleanSum();
  // New message text in the window, and a change elsewhere that is not the picture's.
  const SurfaceRect text{20, 650, 300, 680};
  host_.Screen()->Fill(0x00FFFF, &text);
  SetPixelAt(host_.Screen(), 10, 10, kRed);
  for (int k = 0; k < 3; ++k) {
    effect_.Update();
    // Update copies the message area from the screen into the clean picture; the next line checks
    // that the rest is not copied.
    EXPECT_EQ(PixelAt(effect_.background(), 25, 655), PixelAt(host_.Screen(), 25, 655));
    EXPECT_NE(PixelAt(effect_.background(), 10, 10), PixelAt(host_.Screen(), 10, 10));
    effect_.DrawSprites();
    effect_.Draw();
    EXPECT_EQ(ScreenSum(), CleanSum());
    // Draw has just put the clean picture over this point. Without painting it again, the
    // comparison at (10, 10) would find equal pixels in the next round.
    SetPixelAt(host_.Screen(), 10, 10, kRed);
    clock_->Advance(10);
  }
  EXPECT_NE(CleanSum(), before);
}

TEST_P(ParticleEffectTest, RainStreaksAreLinesWithTheCleanPictureMixedBack) {
  effect_.Start(1);
  // The expected picture starts as a copy of the untouched screen and gets the streaks from the
  // loop below.
  DrawSurface* want = host_.NewSurface(1024, 768);
  want->Blt(0, 0, host_.Screen(), nullptr);
  platform::SeedRandom(4242);
  for (int i = 0; i < 10; ++i) {
    // Two separate statements fix the order of the random numbers: x is taken first, then y, as
    // the effect must take them.
    const int32_t x = platform::Random() % 800;
    // Tops run from -50 to 499, so the lowest streak ends at 499 + 120 = 619, above the message
    // area.
    const int32_t y = platform::Random() % 550 - 50;
    const SurfaceRect r{x, y, x + 1, y + 120};
    want->FrameRect(0xFFBB9999, &r);
    // Mixing the clean picture over the solid line is what makes the streak look transparent; the
    // order of the two calls cannot be swapped.
    want->BltAlphaLevel(x, y, effect_.background(), &r, 125);
  }
  // Seeding again makes Update see the very sequence that the loop above used.
  platform::SeedRandom(4242);
  effect_.Update();
  EXPECT_EQ(ScreenSum(), SurfaceChecksum(want));
  EXPECT_NE(ScreenSum(), CleanSum());
  // Within the period nothing more is drawn; the frame's end puts the picture back.
  effect_.Draw();
  clock_->Advance(9);
  effect_.Update();
  EXPECT_EQ(ScreenSum(), CleanSum());
}

TEST_P(ParticleEffectTest, SnowPutsBackOnlyTheSquaresItDrew) {
  effect_.Start(3);
  RunUntil(4, false, 20);
  effect_.Update();
  effect_.DrawSprites();
  EXPECT_NE(ScreenSum(), CleanSum());
  // A full copy of the clean picture would wipe out this pixel; it survives only if Draw restores
  // just the drawn squares.
  SetPixelAt(host_.Screen(), 900, 300, kRed);  // outside the weather's area
  effect_.Draw();
  EXPECT_NE(PixelAt(host_.Screen(), 900, 300), PixelAt(effect_.background(), 900, 300));
  // Undone by hand, so that the checksums below compare the snow area alone.
  SetPixelAt(host_.Screen(), 900, 300, Clean(900, 300));
  EXPECT_EQ(ScreenSum(), CleanSum());
}

// What BltMasked makes of the raw pixel under, with the source pixel (sx, sy)
// and the mask pixel (mx, my).
uint32_t MaskedOver(FakePictureHost& host, uint32_t under, Surface* source, int32_t sx, int32_t sy,
                    Surface* mask, int32_t mx, int32_t my) {
  // Lets the real blit work out the expected value on a 1 x 1 surface of the host's own format, so
  // blending and rounding need not be repeated here.
  DrawSurface* one = host.NewSurface(1, 1);
  SetRawPixel(one, 0, 0, under);
  const SurfaceRect from{sx, sy, sx + 1, sy + 1};
  one->BltMasked(0, 0, source, &from, mask, mx, my);
  const uint32_t v = PixelAt(one, 0, 0);
  // This runs for each checked particle, so the surface is given back at once.
  host.PictureRenderer()->DestroySurface(one);
  return v;
}

// The picture as a PPM file in the build folder, for a person to look at.
void WritePicture(Surface* s, const std::string& name) {
  const std::string path = std::string(QUILVE_BUILD_DIR) + "/" + name;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fprintf(out, "P6 %d %d 255\n", s->Width(), s->Height());
  for (int32_t y = 0; y < s->Height(); ++y) {
    for (int32_t x = 0; x < s->Width(); ++x) {
      uint32_t v = PixelAt(s, x, y);
      // Moves each five-bit channel to the top of its byte, leaving the low three bits zero:
      // 0x7C00 becomes 0xF80000.
      if (s->PixelFormat() == PIXEL_FORMAT_RGB555)
        v = (v >> 10 & 31) << 19 | (v >> 5 & 31) << 11 | (v & 31) << 3;
      const unsigned char rgb[3] = {static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  std::fclose(out);
  std::fprintf(stderr, "picture written to %s\n", path.c_str());
}

// Every particle that no other one overlaps, inside the picture; get(i)
// gives particle i.
template <class Get, class F>
void ForEachLoneParticle(float size, Get get, F check) {
  for (int i = 0; i < kParticleCount; ++i) {
    const auto& p = get(i);
    // Tested on the float, since a cast would turn -0.5 into 0. PixelAt does not check its
    // coordinates, so a negative one would read outside the picture.
    if (!p.active || p.x < 0 || p.y < 0) continue;
    bool lone = true;
    for (int j = 0; j < kParticleCount && lone; ++j) {
      const auto& q = get(j);
      // Two particles overlap only when they are close on both axes. The extra pixel is a margin,
      // and size is the larger of the sizes in play.
      if (j != i && q.active && std::fabs(q.x - p.x) < size + 1 && std::fabs(q.y - p.y) < size + 1)
        lone = false;
    }
    if (lone) check(p);
  }
}

TEST_P(ParticleEffectTest, HeavySnowShowsFastFlakesWithTheOtherLook) {
  Surface* sheet = host_.NewSurface(32, 32);
  host_.LoadPicture(sheet, "ef_snow");
  effect_.Start(5);
  RunUntil(40, false, 20);
  // No Draw follows before the checks, so the flakes are still on the screen.
  effect_.Update();
  effect_.DrawSprites();
  int slow = 0, fast = 0;
  ForEachLoneParticle(
      16, [&](int i) -> const SnowFlake& { return effect_.Flake(i); },
      [&](const SnowFlake& f) {
        // A flake falling at 15 or more uses the second look, 16 rows further down in both the
        // picture and the mask.
        const int look = f.dy >= 15 ? 1 : 0;
        (look ? fast : slow)++;
        const int32_t x = static_cast<int32_t>(f.x), y = static_cast<int32_t>(f.y);
        // Only the top left pixel of a flake is compared, which is enough because each look has a
        // single colour.
        EXPECT_EQ(PixelAt(host_.Screen(), x, y),
                  MaskedOver(host_, PixelAt(effect_.background(), x, y), sheet, 16, 16 * look,
                             sheet, 0, 16 * look))
            << "dy " << f.dy;
      });
  // Guards against a pass in which hardly any flake stood alone and so nothing was compared.
  EXPECT_GT(slow + fast, 3);
}

TEST_P(ParticleEffectTest, PetalFramesPickTheirSheetColumn) {
  struct Case {
    int32_t type;
    int small_divisor, large_divisor;
  } cases[] = {{6, 8, 2}, {7, 1, 1}};
  Surface* roses = host_.NewSurface(224, 32);
  Surface* rosel = host_.NewSurface(336, 48);
  host_.LoadPicture(roses, "p_roses");
  host_.LoadPicture(rosel, "p_rosel");
  for (const Case& c : cases) {
    Paint(host_.Screen(), Clean);
    effect_.Start(c.type);
    // A few frames of new petals, then no more, so that they spread out.
    RunUntil(12, true, 16);
    // From here on no petals are added, and the twelve frames give those in flight time to move
    // apart.
    effect_.RequestStop();
    for (int k = 0; k < 12; ++k) Frame(16);
    effect_.Update();
    effect_.DrawSprites();
    int checked = 0;
    ForEachLoneParticle(
        24, [&](int i) -> const Petal& { return effect_.GetPetal(i); },
        [&](const Petal& p) {
          const int32_t size = p.small ? 16 : 24;
          // Integer division picks the column before it is scaled to pixels. For type 6, frame 20
          // gives a small petal 20 / 8 * 16 = 32 and a large one 20 / 2 * 24 = 240.
          const int32_t column = p.frame / (p.small ? c.small_divisor : c.large_divisor) * size;
          const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
          const uint32_t want =
              MaskedOver(host_, PixelAt(effect_.background(), x, y), p.small ? roses : rosel,
                         column, 0, p.small ? roses : rosel, column, size);
          EXPECT_EQ(PixelAt(host_.Screen(), x, y), want)
              << "type " << c.type << " frame " << p.frame << " small " << p.small;
          ++checked;
        });
    EXPECT_GT(checked, 2) << c.type;
    // Ends this weather before the next type starts on a repainted screen.
    effect_.Stop();
  }
}

TEST_P(ParticleEffectTest, MaskedPetalsGiveThePictureBackWhereTheMaskIsSet) {
  ASSERT_EQ(effect_.LoadImage("mask"), 1);
  Surface* roses = host_.NewSurface(224, 32);
  Surface* mask = host_.NewSurface(1024, 768);
  host_.LoadPicture(roses, "p_roses");
  host_.LoadPicture(mask, "mask");
  effect_.Start(21);
  int hidden = 0, shown = 0;
  // New frames are tried until two petals have been seen on each side, or 40 rounds have passed.
  for (int round = 0; round < 40 && (hidden < 2 || shown < 2); ++round) {
    RunUntil(12, true, 16);
    effect_.Update();
    effect_.DrawSprites();
    ForEachLoneParticle(
        24, [&](int i) -> const Petal& { return effect_.GetPetal(i); },
        [&](const Petal& p) {
          // Large petals come from the other sheet, which this test does not load.
          if (!p.small) return;
          const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
          const int32_t column = p.frame / 8 * 16;
          // What the petal looks like before the mask applies; visible petals must show exactly
          // this.
          const uint32_t petal = MaskedOver(host_, PixelAt(effect_.background(), x, y), roses,
                                            column, 0, roses, column, 16);
          // The whole 16-pixel petal must lie left of the edge: x = 384 counts as hidden, while
          // 385 to 399 straddle the edge and are not checked.
          if (x + 16 <= 400) {
            EXPECT_EQ(PixelAt(host_.Screen(), x, y),
                      MaskedOver(host_, petal, effect_.background(), x, y, mask, x, y));
            ++hidden;
          } else if (x >= 400) {
            EXPECT_EQ(PixelAt(host_.Screen(), x, y), petal);
            ++shown;
          }
        });
    effect_.Draw();
    clock_->Advance(16);
  }
  // The loop tries for two of each kind, but one is enough to pass.
  EXPECT_GE(hidden, 1);
  EXPECT_GE(shown, 1);
}

TEST_P(ParticleEffectTest, RefreshAfterANewPictureKeepsTheRainOnIt) {
  effect_.Start(1);
  for (int k = 0; k < 3; ++k) Frame();
  // A transition shows a new background; its end refreshes the clean picture.
  Paint(host_.Screen(), [](int32_t x, int32_t y) { return Clean(x + 7, y * 3); });
  // Taken while no streak is on the screen, since the last Frame ended with Draw; Refresh would
  // otherwise copy rain into the clean picture.
  const uint32_t next = ScreenSum();
  effect_.Refresh();
  for (int k = 0; k < 3; ++k) {
    effect_.Update();
    effect_.DrawSprites();
    EXPECT_NE(ScreenSum(), next);  // rain over the new picture
    effect_.Draw();
    EXPECT_EQ(ScreenSum(), next);
    clock_->Advance(10);
  }
}

// 100 frames of every type, the screen after DrawSprites of every tenth frame
// chained into one checksum. A change here changes what players see: look at the
// pictures written to the build folder before updating a value.
TEST_P(ParticleEffectTest, HundredFramesOfEveryType) {
  // Indexed by type; types 12 to 19 draw nothing and only put the picture back.
  constexpr uint32_t kWant32[22] = {
      0,          0xC9B2C9B4, 0x87D1A85A, 0xB301B2DE, 0xABD20737, 0x49927DF5,
      0x6374530E, 0x63B03E98, 0xF4D5B2B6, 0x7CB63F99, 0x4BA74718, 0x71D69B74,
      0xCA6DBDBB, 0xCA6DBDBB, 0xCA6DBDBB, 0xCA6DBDBB, 0xCA6DBDBB, 0xCA6DBDBB,
      0xCA6DBDBB, 0xCA6DBDBB, 0xBC66BDDE, 0x84CC8831,
  };
  constexpr uint32_t kWant16[22] = {
      0,          0x47ACC752, 0xBFF1BDE4, 0x22FA0805, 0xE851B0DF, 0xC5A9D589,
      0x998B0AE9, 0x51D808E4, 0x7B337897, 0xE233FA03, 0x2DE5DC7D, 0xAA5E27C5,
      0x57BA2127, 0x57BA2127, 0x57BA2127, 0x57BA2127, 0x57BA2127, 0x57BA2127,
      0x57BA2127, 0x57BA2127, 0x83D30963, 0x86BFEF75,
  };
  // Loaded once before the loop, so the mask is in place for every type, not just for those that
  // use it.
  ASSERT_EQ(effect_.LoadImage("mask"), 1);
  const uint32_t* want = GetParam() ? kWant16 : kWant32;
  for (int32_t type = 1; type <= 21; ++type) {
    Paint(host_.Screen(), Clean);
    // Each type has its own seed and a fresh screen, so its checksum does not depend on the types
    // run before it.
    platform::SeedRandom(1000u + static_cast<uint32_t>(type));
    effect_.Start(type);
    uLong crc = crc32(0, nullptr, 0);
    for (int frame = 0; frame < 100; ++frame) {
      effect_.Update();
      effect_.DrawSprites();
      // Samples frames 9, 19 and so on to 99. Passing the old value in chains the ten screens, so
      // their order counts too.
      if (frame % 10 == 9) crc = SurfaceChecksum(host_.Screen(), crc);
      effect_.Draw();
      clock_->Advance(10);
    }
    const uint32_t got = static_cast<uint32_t>(crc);
    EXPECT_EQ(got, want[type]) << "type " << type << std::hex << ": got 0x" << got;
    if (got != want[type])
      WritePicture(host_.Screen(), "weather_type_" + std::to_string(type) + ".ppm");
    effect_.Stop();
  }
}

// The name shown for each run follows the parameter: false is the 32-bit format, true the 16-bit
// one.
INSTANTIATE_TEST_SUITE_P(BothFormats, ParticleEffectTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Xrgb32"; });

}  // namespace
