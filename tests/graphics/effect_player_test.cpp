// effect_player_test.cpp: the player's calling contract, its frame clock, the
// frame interval each family leaves, the music and the window during an effect.
#include <algorithm>

#include "effect_fixture.h"
#include "platform/headless.h"

namespace {

// Checks what surrounds the drawing: return values, the rectangles presented, frame times, the
// interval left behind, music service, the busy flag and the message queue. The tests drive
// EffectPlayer through the recording host, whose callbacks also let them look at the player or
// inject input in the middle of an effect. Times come from a fake clock that runs on from one play
// to the next, so they are compared relative to a start read just before Play. All of it runs on
// the 32-bit renderer, as depth plays no part here.
std::vector<uint32_t> Since(const std::vector<uint32_t>& times, uint32_t start) {
  std::vector<uint32_t> out;
  for (uint32_t t : times) out.push_back(t - start);
  return out;
}

}  // namespace

TEST_F(EffectTest, NullSourceDrawsNothing) {
  Start(32);
  EXPECT_EQ(player_.Play(nullptr, 20, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(host_.presents.empty());
  EXPECT_EQ(Crc(host_.WindowPicture()), Crc(old_screen_));
  EffectPlayer fresh;
  fresh.SetHost(&host_);
  EXPECT_EQ(fresh.Run(0, 40, nullptr, nullptr), 0);  // nothing stored yet
}

TEST_F(EffectTest, WithoutAHostNothingPlays) {
  Start(32);
  EffectPlayer alone;
  EXPECT_EQ(alone.Init(), 0);
  EXPECT_EQ(alone.Play(source_, 20, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(alone.busy(), 0);
}

TEST_F(EffectTest, RectanglesSayWhatChangesAndWhatIsShown) {
  Start(32);
  const SurfaceRect part{100, 200, 300, 400};
  // Both rectangles: the whole screen, the status strip included.
  EXPECT_EQ(player_.Play(source_, 1, nullptr, &kWholeScreen, &kWholeScreen), 1);
  EXPECT_EQ(Crc(host_.WindowPicture()), Crc(new_picture_));
  ASSERT_EQ(host_.presents.size(), 1u);
  EXPECT_EQ(host_.presents[0], kWholeScreen);
  // A source rectangle alone lands where it is and shows that rectangle.
  ResetScreen();
  EXPECT_EQ(player_.Play(source_, 1, nullptr, &part, nullptr), 1);
  ASSERT_EQ(host_.presents.size(), 1u);
  EXPECT_EQ(host_.presents[0], part);
  const std::vector<uint32_t> shown = host_.WindowPicture();
  // The right and bottom sides are exclusive: column 100 of row 200 is new, while row 199 and
  // column 300 still show the old picture.
  EXPECT_EQ(shown[200 * kW + 100], new_picture_[200 * kW + 100]);
  EXPECT_EQ(shown[199 * kW + 100], old_screen_[199 * kW + 100]);
  EXPECT_EQ(shown[200 * kW + 300], old_screen_[200 * kW + 300]);
}

TEST_F(EffectTest, CutRedrawDrawsTheMenuStripOnTheGameScreenOrWhileSkipping) {
  Start(32);
  // Scene 7 or scene mode 6 is enough for the strip. The case with both expects exactly one call,
  // so the two conditions must not draw it twice.
  struct Case {
    int scene, scene_mode;
    bool strip;
  } cases[] = {{7, 0, true}, {1, 6, true}, {7, 6, true}, {1, 0, false}, {8, 1, false}};
  host_.hover = 3;
  for (const Case& c : cases) {
    ResetScreen();
    host_.scene = c.scene;
    host_.scene_mode = c.scene_mode;
    Play(0);
    EXPECT_EQ(host_.calls,
              c.strip ? std::vector<std::string>{"menu 3"} : std::vector<std::string>{})
        << c.scene << " " << c.scene_mode;
    const uint32_t corner = host_.WindowPicture()[700 * kW];
    EXPECT_EQ(corner == 0x0000FF, c.strip);  // the fake strip is blue, drawn before the present
  }
}

TEST_F(EffectTest, CutsWithAPacedFrameServiceTheMusicTwiceWithoutSleeping) {
  Start(32);
  for (int effect : {0, 2}) {
    ResetScreen();
    // Sleep time adds up over the clock's life, so only the difference across the play counts.
    const uint64_t slept = clock_->slept();
    Play(effect);
    EXPECT_EQ(host_.music_times.size(), 2u) << effect;
    EXPECT_EQ(clock_->slept(), slept);
    EXPECT_EQ(player_.frame_interval(), 0);
  }
  ResetScreen();
  Play(1);
  EXPECT_TRUE(host_.music_times.empty());
}

TEST_F(EffectTest, FramesComeAtIntervalsAndALateFrameDoesNotCatchUp) {
  Start(32);
  uint32_t start = platform::TimeGetTime();
  Play(20);
  // Three blends, the first at once, then the new picture 300 ms in.
  EXPECT_EQ(Since(host_.present_times, start), (std::vector<uint32_t>{0, 100, 200, 300}));

  ResetScreen();
  // Only the first present is slow. The second frame was due at 100 but comes at 250, and the
  // third follows a full interval later at 350. A player catching up on its old schedule would
  // show it at once.
  host_.present_costs = {250};
  start = platform::TimeGetTime();
  Play(21);
  const std::vector<uint32_t> times = Since(host_.present_times, start);
  ASSERT_GE(times.size(), 4u);
  EXPECT_EQ(std::vector<uint32_t>(times.begin(), times.begin() + 4),
            (std::vector<uint32_t>{0, 250, 350, 450}));
}

TEST_F(EffectTest, EachFamilyLeavesOrRestoresTheFrameInterval) {
  Start(32);
  // Differs from every interval the effects below set themselves, so finding 55 afterwards means
  // the effect left it alone or put it back.
  constexpr int kFound = 55;
  struct Case {
    int effect, after;
  } cases[] = {
      {1, kFound},  {25, kFound}, {40, kFound}, {42, kFound}, {43, kFound},
      {44, kFound}, {45, kFound}, {49, kFound}, {50, kFound}, {80, kFound},
      {83, kFound}, {84, kFound}, {87, kFound}, {0, 0},       {2, 0},
      {10, 100},    {20, 100},    {24, 10},     {31, 100},    {33, 4},
      {47, 30},     {60, 30},     {61, 100},    {70, 10},     {71, 0},
  };
  for (const Case& c : cases) {
    ResetScreen();
    // Set again for each case, since the effect before may have left its own value.
    player_.SetFrameInterval(kFound);
    Play(c.effect);
    EXPECT_EQ(player_.frame_interval(), c.after) << c.effect;
  }
}

TEST_F(EffectTest, BusyOnlyWhilePlaying) {
  Start(32);
  std::vector<int> seen;
  // The flag can be seen at 1 only from inside Play, and the music callback is the way in.
  host_.on_music = [&] { seen.push_back(player_.busy()); };
  Play(10);
  EXPECT_FALSE(seen.empty());
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int b) { return b == 1; }));
  EXPECT_EQ(player_.busy(), 0);
  host_.mode = EFFECT_MODE_NONE;
  EXPECT_EQ(Play(70), 1);  // skipped: nothing drawn, not busy
  EXPECT_EQ(player_.busy(), 0);
}

TEST_F(EffectTest, TheMusicIsServicedThroughoutALongEffect) {
  Start(32);
  const uint32_t start = platform::TimeGetTime();
  Play(23);  // 31 frames, 100 ms apart
  // Two services for each of the 31 frames.
  ASSERT_EQ(host_.music_times.size(), 62u);
  uint32_t last = start;
  for (uint32_t t : host_.music_times) {
    EXPECT_LE(t - last, 100u);
    last = t;
  }
  // The 30 gaps between 31 frames make 3000 ms, so the service has to go on to the end and not
  // stop early.
  EXPECT_GE(last - start, 3000u);
}

TEST_F(EffectTest, InputDuringAnEffectWaitsInTheQueueForTheMainLoop) {
  Start(32);
  bool injected = false;
  host_.on_music = [&] {
    // The callback runs at every music service; without this guard the keys and the close would be
    // queued again each time.
    if (injected) return;
    injected = true;
    platform::headless::KeyDown(window_, 'A');
    platform::headless::KeyUp(window_, 'A');
    platform::headless::Close(window_);
  };
  Play(12);
  ASSERT_TRUE(injected);
  // The close request must still be waiting: had the effect dispatched it, the window could be
  // gone by now.
  EXPECT_TRUE(platform::IsWindow(window_));
  std::vector<uint32_t> messages;
  platform::Message m;
  while (platform::PeekMessage(&m, true)) {
    if (m.message == platform::kWmPaint) {
      platform::DispatchMessage(m);  // validates the window
      continue;
    }
    messages.push_back(m.message);
    if (m.message == platform::kWmKeyDown) {
      EXPECT_EQ(m.wparam, static_cast<uintptr_t>('A'));
    }
  }
  // The exact list shows that the effect neither swallowed nor reordered anything.
  EXPECT_EQ(messages,
            (std::vector<uint32_t>{platform::kWmKeyDown, platform::kWmKeyUp, platform::kWmClose}));
}
