// anime_system_test.cpp: the wait cursor's save-under and level cycle, the
// blink timers, mouth rest frames and the full-face cycle on the fake clock.
#include <algorithm>

#include <gtest/gtest.h>

#include "graphics/anime_system.h"
#include "picture_host_fake.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The parameter goes to the picture host and picks the surface format, so each test runs twice,
// once in 32 bit and once in Rgb555.
class AnimeSystemTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    host_.pictures["anime_cursor"] = {32, 32, [](int32_t, int32_t) { return kWhite; }};
    anime_.SetHost(&host_);
  }
  void TearDown() override { anime_.Release(); }

  // The screen pixel a white cursor at that level gives over black.
  uint32_t CursorAt(int32_t level) {
    // The expected pixel is made with the same blend on surfaces from the same host, so rounding
    // in Rgb555 comes out alike. Both surfaces are destroyed below because the level test calls
    // this 140 times.
    DrawSurface* black = host_.NewSurface(1, 1);
    DrawSurface* white = host_.NewSurface(1, 1);
    black->Fill(0, nullptr);
    white->Fill(kWhite, nullptr);
    black->BltAlphaLevel(0, 0, white, nullptr, level);
    const uint32_t v = PixelAt(black, 0, 0);
    host_.PictureRenderer()->DestroySurface(black);
    host_.PictureRenderer()->DestroySurface(white);
    return v;
  }

  // Members are destroyed in reverse order, so the host and the fake clock outlive the animation
  // system that uses them.
  platform::ScopedFakeClock clock_{5000};
  FakePictureHost host_{GetParam()};
  AnimeSystem anime_;
};

TEST_P(AnimeSystemTest, ShowCursorSavesTheRectangleBelowThePosition) {
  ASSERT_EQ(anime_.LoadCursor(), 1);
  // The mask keeps the top five bits of each channel, which Rgb555 stores without loss, and the
  // pattern varies with x and y so that a shifted copy shows up.
  Paint(host_.Screen(), [](int32_t x, int32_t y) {
    return static_cast<uint32_t>((x * 37) ^ (y * 101)) & 0xF8F8F8u;
  });
  anime_.SetCursorPos(100, 200);
  anime_.ShowCursor(nullptr);
  EXPECT_EQ(anime_.cursor_shown(), 1);
  DrawSurface* other = host_.NewSurface(1024, 768);
  other->Fill(0, nullptr);
  anime_.EraseCursor(other);
  EXPECT_EQ(anime_.cursor_shown(), 0);
  // The scan goes beyond the saved 24 x 24 pixels. For position (100, 200) they are x 100 to 123
  // and y 201 to 224, one row below the position; around them the black surface must stay 0.
  for (int32_t y = 199; y <= 226; ++y) {
    for (int32_t x = 99; x <= 125; ++x) {
      const bool inside = x >= 100 && x < 124 && y >= 201 && y < 225;
      EXPECT_EQ(PixelAt(other, x, y), inside ? PixelAt(host_.Screen(), x, y) : 0u) << x << "," << y;
    }
  }
}

TEST_P(AnimeSystemTest, MissingCursorPictureDrawsNothing) {
  host_.pictures.clear();
  const int32_t before = host_.PictureRenderer()->SurfaceCount();
  EXPECT_EQ(anime_.LoadCursor(), 1);
  // Only the save-under stays; the failed picture's surface is gone.
  EXPECT_EQ(host_.PictureRenderer()->SurfaceCount(), before + 1);
  const uint32_t sum = SurfaceChecksum(host_.Screen());
  anime_.ShowCursor(nullptr);
  anime_.DrawCursor();
  EXPECT_EQ(SurfaceChecksum(host_.Screen()), sum);
}

TEST_P(AnimeSystemTest, CursorDrawsOnlyOnAReadyPageWhileShown) {
  anime_.LoadCursor();
  const uint32_t sum = SurfaceChecksum(host_.Screen());
  anime_.DrawCursor();  // not shown yet
  EXPECT_EQ(SurfaceChecksum(host_.Screen()), sum);
  anime_.ShowCursor(nullptr);
  host_.page_ready = 0;
  anime_.DrawCursor();
  EXPECT_EQ(SurfaceChecksum(host_.Screen()), sum);
  host_.page_ready = 1;
  anime_.DrawCursor();
  EXPECT_NE(SurfaceChecksum(host_.Screen()), sum);
  // Hiding leaves the last cursor on the picture; erasing takes it away.
  anime_.HideCursor();
  anime_.DrawCursor();
  EXPECT_NE(SurfaceChecksum(host_.Screen()), sum);
  // Null stands for the screen. The pixels saved by ShowCursor go back even after HideCursor, so
  // the checksum is again the one taken before the cursor was drawn.
  anime_.EraseCursor(nullptr);
  EXPECT_EQ(SurfaceChecksum(host_.Screen()), sum);
}

TEST_P(AnimeSystemTest, CursorLevelsStepEvery200msAndCatchUpInOneStep) {
  constexpr int32_t kLevels[] = {255, 222, 108, 50, 84, 129};
  anime_.LoadCursor();
  anime_.SetCursorPos(40, 60);
  anime_.ShowCursor(nullptr);
  for (uint32_t t = 0; t < 1400; t += 10) {
    // Twenty draws per level must each blend over the saved background; white laid over the
    // previous cursor would grow brighter than the single blend CursorAt gives. From 1200 ms the
    // cycle is back at 255.
    anime_.DrawCursor();
    ASSERT_EQ(PixelAt(host_.Screen(), 45, 65), CursorAt(kLevels[(t / 200) % 6]))
        << "at " << t << " ms";
    clock_->Advance(10);
  }
  // The last step was due at 1200 ms; a second later one step is taken and
  // the next is 200 ms after this call.
  ASSERT_EQ(anime_.cursor_frame(), 0);
  // The loop left the clock at 1400 ms, so this draw is at 2400 ms. Catching up all six missed
  // steps would end on frame 0 again; one step gives 1. The next is due at 2600 ms, tried at 2599
  // and 2600.
  clock_->Advance(1000);
  anime_.DrawCursor();
  EXPECT_EQ(anime_.cursor_frame(), 1);
  clock_->Advance(199);
  anime_.DrawCursor();
  EXPECT_EQ(anime_.cursor_frame(), 1);
  clock_->Advance(1);
  anime_.DrawCursor();
  EXPECT_EQ(anime_.cursor_frame(), 2);
}

TEST_P(AnimeSystemTest, BlinkTimersFollowTheTimingAndTheFastRecord) {
  host_.timing[0] = 500;
  host_.timing[1] = 100;
  for (const char* name : {"S014", "eyes", "lids"})
    host_.mepachi.push_back({name, "", 0, Values({1, 2, 3, 4, 5, 6})});
  anime_.LoadCursor();
  host_.calls.clear();

  // Seeding twice with the same value lets the test draw in advance the number, 0 to 99, that the
  // first StartBlinkTimer adds to 500.
  platform::SeedRandom(77);
  const uint32_t random_part = static_cast<uint32_t>(platform::Random() % 100);
  platform::SeedRandom(77);
  anime_.StartBlinkTimer(2, "eyes", nullptr, 0);
  anime_.StartBlinkTimer(0, "s014", nullptr, 0);
  anime_.StartBlinkTimer(1, "s014", nullptr, 0);
  // With no random range the delay must be exactly 500, and no remainder by 0 may be taken.
  host_.timing[1] = 0;
  anime_.StartBlinkTimer(4, "LIDS", nullptr, 0);
  // Slot n owns the ids 2n + 2 and 2n + 3: slot 2 sets 6 and slot 4 sets 10, and stopping slot 4
  // below kills 10 and 11.
  const std::vector<std::string> expected = {"set 6 " + std::to_string(500 + random_part),
                                             "set 2 1", "set 4 1", "set 10 500"};
  EXPECT_EQ(host_.calls, expected);
  EXPECT_TRUE(anime_.BlinkActive(0) && anime_.BlinkActive(1) && anime_.BlinkActive(2) &&
              anime_.BlinkActive(4));

  // A name without a record stops the slot.
  host_.calls.clear();
  anime_.StartBlinkTimer(4, "bad", nullptr, 0);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"kill 10", "kill 11"}));
  EXPECT_FALSE(anime_.BlinkActive(4));
}

TEST_P(AnimeSystemTest, NegativeBlinkTimingCountsAsNothing) {
  host_.timing[0] = -300;
  host_.timing[1] = -7;
  host_.mepachi.push_back({"eyes", "", 0, Values({})});
  anime_.LoadCursor();
  host_.calls.clear();
  anime_.StartBlinkTimer(0, "eyes", nullptr, 0);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"set 2 0"}));
}

TEST_P(AnimeSystemTest, StopMepachiMinusOneLeavesNoBlinkTimer) {
  host_.mepachi.push_back({"eyes", "", 0, Values({})});
  anime_.LoadCursor();
  for (int slot : {0, 7, 19}) anime_.StartBlinkTimer(slot, "eyes", nullptr, 0);
  host_.timers[3] = 10;  // a stray id inside the blink range
  anime_.StopMepachi(-1);
  EXPECT_TRUE(host_.timers.empty());
  for (int slot = 0; slot < kBlinkSlotCount; ++slot) EXPECT_FALSE(anime_.BlinkActive(slot));
  // Ids 2 to 41 are the pairs of slots 0 to 19. Each gets a kill whether or not it was running,
  // which is how the stray id 3 goes; 42 lies past the last slot.
  for (uint32_t id = 2; id <= 41; ++id)
    EXPECT_NE(std::find(host_.calls.begin(), host_.calls.end(), "kill " + std::to_string(id)),
              host_.calls.end())
        << id;
  EXPECT_EQ(std::find(host_.calls.begin(), host_.calls.end(), "kill 42"), host_.calls.end());
}

TEST_P(AnimeSystemTest, SlotsOutsideTheTablesAreIgnored) {
  host_.mepachi.push_back({"eyes", "", 0, Values({})});
  host_.kuti.push_back({"mouth", "", 0, Values({})});
  host_.full.push_back({"bg", "", 10, Values({0, 0, 8, 8, 0, 0, 100, 0, 0, 2})});
  anime_.LoadCursor();
  host_.calls.clear();
  for (int slot : {-1, -2, 20, 1000}) {
    anime_.StartBlinkTimer(slot, "eyes", nullptr, 0);
    EXPECT_EQ(anime_.StartKuti(slot, "mouth", nullptr, 0), 0) << slot;
    EXPECT_EQ(anime_.StartGroupKuti(slot, "mouth", nullptr, 0, ""), 0) << slot;
    // -1 is left out because StopMepachi takes it as every slot, and would make kill calls where
    // the test expects none.
    if (slot != -1) anime_.StopMepachi(slot);
  }
  anime_.StartFullAnime(10, "bg", nullptr, 0);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_FALSE(anime_.FullAnimeActive(10));
}

TEST_P(AnimeSystemTest, MouthRestFramesOnlyWithTheMouthSwitch) {
  // Frame 0 of the group mouth is the sheet's (8, 4)-(18, 10), copied to (5, 70).
  host_.kuti.push_back({"yui_mouth", "yui", 0, Values({8, 4, 10, 6, 5, 70})});
  DrawSurface* sheet = host_.NewSurface(64, 64);
  Paint(sheet,
        [](int32_t x, int32_t y) { return static_cast<uint32_t>(0x102030 + x * 0x010000 + y); });
  anime_.LoadCursor();
  ASSERT_EQ(anime_.StartGroupKuti(3, "yui_mouth", sheet, 100, "yui"), 1);
  EXPECT_EQ(anime_.StartGroupKuti(4, "yui_mouth", sheet, 100, "kai"), 0);

  host_.mouth_on = 0;
  const uint32_t sum = SurfaceChecksum(host_.Screen());
  // With the switch off the slot is left alone and stays active; with it on, the same call draws
  // rest frame 0 and frees the slot.
  anime_.StopKutiAll();
  EXPECT_TRUE(anime_.MouthActive(3));
  EXPECT_EQ(SurfaceChecksum(host_.Screen()), sum);

  host_.mouth_on = 1;
  anime_.StopKutiAll();
  EXPECT_FALSE(anime_.MouthActive(3));
  // The layer's x of 100 is added to the record's 5, giving 105, while y stays at the record's 70.
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(PixelAt(host_.Screen(), 105 + x, 70 + y), PixelAt(sheet, 8 + x, 4 + y));
  EXPECT_EQ(PixelAt(host_.Screen(), 104, 70), 0u);
}

// Frames of 8 x 8 stacked from (0, 0), frame f filled with colour f + 1;
// drawn at (layer x + 20, 768 - 0 + (-668)) = (20, 100).
struct FullFaceSheet {
  // Frame 0 gives 0x204080; frame 1 gives 0x408100, masked to 0x408000. The mask drops bits Rgb555
  // cannot hold. The four frames played differ in colour and none is black, which stands for
  // nothing drawn.
  static uint32_t FrameColour(int f) {
    return 0x204080u * static_cast<uint32_t>(f + 1) & 0xF8F8F8u;
  }
  static PictureColour Colour() {
    return [](int32_t, int32_t y) { return FrameColour(y / 8); };
  }
};

TEST_P(AnimeSystemTest, FullFaceCycleRunsItsFramesThenRests) {
  DrawSurface* sheet = host_.NewSurface(8, 64);
  Paint(sheet, FullFaceSheet::Colour());
  // count 4, interval 100, pause 1000, random pause 0
  host_.full.push_back({"bg_room", "", 0, Values({0, 0, 8, 8, 20, -668, 100, 1000, 0, 4})});
  anime_.LoadCursor();
  anime_.StartFullAnime(0, "bg_room", sheet, 0);
  ASSERT_TRUE(anime_.FullAnimeActive(0));

  // Four frames of 100 ms end at 400 ms. That update goes back to frame 0 and still draws it once;
  // the pause of 1000 ms then lasts until 1400 ms, where the cycle starts over.
  auto expected_frame = [](uint32_t t) {
    if (t < 400) return static_cast<int>(t / 100);
    if (t == 400) return 0;
    if (t < 1400) return -1;  // resting: not drawn
    return static_cast<int>((t - 1400) / 100) % 4;
  };
  for (uint32_t t = 0; t < 1800; t += 10) {
    // Blacked out before each update, so a resting cycle leaves 0 instead of the last frame drawn.
    host_.Screen()->Fill(0, nullptr);
    anime_.UpdateFullAnime();
    const int f = expected_frame(t);
    const uint32_t want = f < 0 ? 0u : PixelAt(sheet, 0, 8 * f);
    ASSERT_EQ(PixelAt(host_.Screen(), 20, 100), want) << "at " << t << " ms";
    clock_->Advance(10);
  }
}

TEST_P(AnimeSystemTest, FullFaceNeedsBothSwitches) {
  DrawSurface* sheet = host_.NewSurface(8, 64);
  Paint(sheet, FullFaceSheet::Colour());
  host_.full.push_back({"bg_room", "", 0, Values({0, 0, 8, 8, 20, -668, 100, 1000, 0, 4})});
  anime_.LoadCursor();
  anime_.StartFullAnime(0, "bg_room", sheet, 0);
  // In the last pair the system switch is 2, which does not count as on. Nothing clears the screen
  // between pairs, so a wrong draw would stay visible.
  for (auto [play, system] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 2}}) {
    host_.play_full_on = play;
    host_.full_on = system;
    anime_.UpdateFullAnime();
    EXPECT_EQ(PixelAt(host_.Screen(), 20, 100), 0u) << play << system;
  }
}

TEST_P(AnimeSystemTest, FullFaceMasksFollowTheFrame) {
  // Colour columns 0-7, masks in columns 8-15: frame 0 fully covered, frame 1 half.
  DrawSurface* sheet = host_.NewSurface(16, 16);
  Paint(sheet, [](int32_t x, int32_t y) {
    if (x < 8) return 0xC08040u;
    return y < 8 ? 0xFFFFFFu : 0x808080u;
  });
  // The last two values, 8 and 0, place the first mask at column 8; the mask then moves down 8
  // rows with each frame, like the colours.
  host_.full.push_back({"bg_room", "", 0, Values({0, 0, 8, 8, 20, -668, 100, 1000, 0, 2, 8, 0})});
  anime_.LoadCursor();
  anime_.StartFullAnime(0, "bg_room", sheet, 0);
  DrawSurface* want = host_.NewSurface(1024, 768);
  for (int f = 0; f < 2; ++f) {
    // Both surfaces start again from the same background, so frame 1 is not blended over frame 0,
    // and the whole-surface checksums also catch pixels drawn outside the face.
    host_.Screen()->Fill(0x306090, nullptr);
    want->Fill(0x306090, nullptr);
    const SurfaceRect r{0, 8 * f, 8, 8 * f + 8};
    want->BltMaskedMulBlend(20, 100, sheet, &r, sheet, 8, 8 * f);
    anime_.UpdateFullAnime();
    EXPECT_EQ(SurfaceChecksum(host_.Screen()), SurfaceChecksum(want)) << "frame " << f;
    clock_->Advance(100);
  }
}

TEST_P(AnimeSystemTest, BadFullFaceRecordsAreRefusedOrBounded) {
  DrawSurface* sheet = host_.NewSurface(8, 64);
  host_.full.push_back({"none", "", 0, Values({0, 0, 8, 8, 0, 0, 100, 0, 0, 0})});
  host_.full.push_back({"minus", "", 1, Values({0, 0, 8, 8, 0, 0, 100, 0, 0, -3})});
  // A negative interval and random pause count as 0: the cycle starts at once.
  host_.full.push_back({"odd", "", 2, Values({0, 0, 8, 8, 0, 0, -50, 0, -9, 3})});
  anime_.LoadCursor();
  anime_.StartFullAnime(0, "none", sheet, 0);
  anime_.StartFullAnime(1, "minus", sheet, 0);
  anime_.StartFullAnime(2, "odd", sheet, 0);
  EXPECT_FALSE(anime_.FullAnimeActive(0));
  EXPECT_FALSE(anime_.FullAnimeActive(1));
  ASSERT_TRUE(anime_.FullAnimeActive(2));
  EXPECT_EQ(anime_.FullSlot(2)->cycle_start, platform::TimeGetTime());
  EXPECT_EQ(anime_.FullSlot(2)->frame_interval, 0);
  anime_.UpdateFullAnime();
  // Even with an interval of 0, one update moves on by a single frame and does not run through the
  // cycle.
  EXPECT_EQ(anime_.FullSlot(2)->frame, 1);
}

TEST_P(AnimeSystemTest, ReleasedSheetStopsItsSlots) {
  DrawSurface* sheet = host_.NewSurface(8, 64);
  DrawSurface* other = host_.NewSurface(8, 64);
  host_.full.push_back({"bg", "", 0, Values({0, 0, 8, 8, 0, 0, 100, 0, 0, 2})});
  host_.full.push_back({"bg", "", 1, Values({0, 0, 8, 8, 0, 0, 100, 0, 0, 2})});
  host_.kuti.push_back({"mouth", "", 0, Values({0, 0, 8, 8, 0, 0})});
  anime_.LoadCursor();
  anime_.StartFullAnime(0, "bg", sheet, 0);
  anime_.StartFullAnime(1, "bg", other, 0);
  anime_.StartKuti(5, "mouth", sheet, 0);
  // Slots are matched by sheet and not by name: both full-face slots are called bg, yet only slot
  // 0 stops, and mouth slot 5 stops with it.
  anime_.ReleaseSheet(sheet);
  EXPECT_FALSE(anime_.FullAnimeActive(0));
  EXPECT_TRUE(anime_.FullAnimeActive(1));
  EXPECT_FALSE(anime_.MouthActive(5));
}

// LoadCursor is the start-up step here: the call before it leaves the host's timing at 0, and the
// one after it writes the three values in argument order.
TEST_P(AnimeSystemTest, SetMepachiTimeWritesTheTableTiming) {
  anime_.SetMepachiTime(1, 2, 3);  // before start-up: no table yet
  EXPECT_EQ(host_.timing[0], 0);
  anime_.LoadCursor();
  anime_.SetMepachiTime(4000, 2000, 7);
  EXPECT_EQ(host_.timing[0], 4000);
  EXPECT_EQ(host_.timing[1], 2000);
  EXPECT_EQ(host_.timing[2], 7);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, AnimeSystemTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Xrgb32"; });

}  // namespace
