// input_state_test.cpp: the repeat filter, hit areas, the mask and the
// active-window rule.
#include "core/input_state.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/shell_fixture.h"
#include "platform/clock.h"

namespace {

using shell_test::ShellTest;

// The code a screen sees on a frame at time t while the key is held (the
// window keeps storing key-downs, the screen updates once a frame).
int FrameAt(InputState& in, platform::FakeClock& clock, uint32_t t, int key) {
  clock.Set(t);
  in.SetCode(key);
  in.Update();
  return in.code();
}

TEST(KeyRepeat, FirstPressThenDelayThenRate) {
  platform::ScopedFakeClock clock(0);
  InputState in;
  struct Frame {
    uint32_t t;
    int code;
  } frames[] = {{0, 70},  {10, 0},   {399, 0}, {400, 70}, {401, 0},
                {549, 0}, {550, 70}, {699, 0}, {700, 70}};
  for (const auto& f : frames) EXPECT_EQ(FrameAt(in, clock.get(), f.t, 70), f.code) << f.t;
}

TEST(KeyRepeat, CtrlFiresEveryFrameAndReleaseStartsAfresh) {
  platform::ScopedFakeClock clock(5000);
  InputState in;
  for (uint32_t t = 5000; t < 5400; t += 16)
    EXPECT_EQ(FrameAt(in, clock.get(), t, KEY_CONTROL), KEY_CONTROL) << t;
  in.KeyUp(70);
  EXPECT_EQ(FrameAt(in, clock.get(), 6000, 70), 70);
  in.KeyUp(70);  // released: the next press fires at once
  EXPECT_EQ(FrameAt(in, clock.get(), 6010, 70), 70);
  // Another key while one is timed fires at once too.
  EXPECT_EQ(FrameAt(in, clock.get(), 6020, 71), 71);
}

TEST(KeyRepeat, TimerPollAndStop) {
  platform::ScopedFakeClock clock(0);
  KeyRepeatTimer t;
  EXPECT_EQ(t.Poll(5), 0);
  t.Start(5, 100);
  clock->Set(99);
  t.Tick();
  EXPECT_EQ(t.Poll(5), 1);
  clock->Set(100);
  t.Tick();
  EXPECT_EQ(t.Poll(5), 2);
  EXPECT_EQ(t.Poll(5), 0);  // stopped by the 2
  t.Start(5, 100);
  EXPECT_EQ(t.Poll(6), 0);  // another key stops it
  EXPECT_FALSE(t.Running());
  t.Start(5, 100);
  EXPECT_EQ(t.StopIfKey(6), 6);
  EXPECT_TRUE(t.Running());
  t.StopIfKey(5);
  EXPECT_FALSE(t.Running());
}

TEST(HitAreas, SetIgnoresIndicesOutOfRangeAndNthCountsEnabled) {
  InputState in;
  in.SetHitArea(-1, 1, 1, 1, 1);
  in.SetHitArea(HIT_AREA_COUNT, 1, 1, 1, 1);
  EXPECT_EQ(in.NthEnabledArea(0), -1);
  in.SetHitArea(3, 0, 0, 10, 10);
  in.SetHitArea(7, 0, 0, 10, 10);
  in.area(3).state = 9;
  in.SetHitArea(3, 0, 0, 10, 10);
  EXPECT_EQ(in.area(3).state, 0);
  EXPECT_EQ(in.NthEnabledArea(0), 3);
  EXPECT_EQ(in.NthEnabledArea(1), 7);
  EXPECT_EQ(in.NthEnabledArea(2), -1);
  EXPECT_EQ(in.NthEnabledArea(-1), -1);
  in.DisableHitAreas();
  EXPECT_EQ(in.NthEnabledArea(0), -1);
  EXPECT_EQ(in.area(7).width, 10);
}

using InputWindowTest = ShellTest;

TEST_F(InputWindowTest, HitTestOrderEdgesAndDisabledAreas) {
  g_input.SetHitArea(5, 100, 100, 50, 20);
  g_input.SetHitArea(9, 90, 90, 100, 100);  // overlaps 5: the lower index wins
  g_input.SetHitArea(2, 0, 0, 40, 40);
  g_input.area(2).enabled = 0;
  g_input.SetHitArea(1, -2147483647 - 1, -2147483647 - 1, 10, 10);  // far off: never hit
  struct Case {
    int x, y, hit;
  } cases[] = {{100, 100, 5}, {149, 119, 5},  {150, 110, 9}, {120, 120, 9},
               {189, 189, 9}, {190, 150, -1}, {10, 10, -1},  {89, 95, -1}};
  for (const auto& c : cases) {
    platform::headless::MouseMove(window_, c.x, c.y);
    EXPECT_EQ(g_input.HitTest(window_), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(g_input.last_mouse_x(), c.x);
    EXPECT_EQ(g_input.MouseMoved(window_), 0);
  }
  platform::headless::MouseMove(window_, 1, 2);
  EXPECT_EQ(g_input.MouseMoved(window_), 1);
}

TEST_F(InputWindowTest, MaskNamesAreasByGreenWhileOn) {
  g_input.CreateMask();
  ASSERT_NE(g_input.mask(), nullptr);
  ASSERT_EQ(g_input.mask()->Create(1024, 768), 0);
  g_input.mask()->Fill(0, nullptr);
  const SurfaceRect r{200, 200, 300, 300};
  g_input.mask()->Fill(0x00002A00, &r);  // COLORREF: green 42
  g_input.SetHitArea(1, 250, 250, 10, 10);
  platform::headless::MouseMove(window_, 220, 220);
  EXPECT_EQ(g_input.HitTest(window_), -1);  // mask off
  g_input.SetMaskOn(1);
  EXPECT_EQ(g_input.HitTest(window_), 42);
  platform::headless::MouseMove(window_, 255, 255);
  EXPECT_EQ(g_input.HitTest(window_), 1);  // areas first
  platform::headless::MouseMove(window_, 10, 10);
  EXPECT_EQ(g_input.HitTest(window_), -1);  // green 0
  platform::headless::MouseMove(window_, -5, 220);
  EXPECT_EQ(g_input.MaskHitTest(window_), -1);  // outside the client area

  // A mask that did not load (or is smaller) answers nothing instead of reading past it.
  ASSERT_EQ(g_input.mask()->Create(100, 100), 0);
  platform::headless::MouseMove(window_, 220, 220);
  EXPECT_EQ(g_input.MaskHitTest(window_), -1);
  EXPECT_EQ(g_input.LoadMask("no_such_mask"), 0);
  EXPECT_EQ(g_input.MaskHitTest(window_), -1);
  g_input.SetMaskOn(0);
  g_input.ReleaseMask();
  EXPECT_EQ(g_input.mask(), nullptr);
}

// A key held for 1.5 s through the window's own key-down repeats, read by a
// screen at 100 frames a second; the times at which the screen saw the key.
std::vector<uint32_t> HeldKeyFires(platform::WindowHandle window, bool screen_clears) {
  platform::ScopedFakeClock clock(1000);
  std::vector<uint32_t> fires;
  platform::headless::KeyDown(window, 70);
  for (uint32_t t = 0; t <= 1500; t += 10) {
    clock->Set(1000 + t);
    platform::Message msg;
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    g_input.Update();
    if (g_input.GetKey() == 70) {
      fires.push_back(t);
      if (screen_clears) g_input.ClearKey();
    }
  }
  platform::headless::KeyUp(window, 70);
  platform::Message msg;
  while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
  return fires;
}

TEST_F(InputWindowTest, HeldKeyRepeatsAtTheFilterRateWhetherOrNotTheScreenClearsIt) {
  for (const bool clears : {false, true}) {
    const std::vector<uint32_t> fires = HeldKeyFires(window_, clears);
    ASSERT_GE(fires.size(), 4u) << clears;
    EXPECT_EQ(fires[0], 0u) << clears;
    EXPECT_GE(fires[1], KEY_REPEAT_DELAY_MS) << clears;
    EXPECT_LT(fires[1], 600u) << clears;  // the window's first repeat comes at 500 ms
    for (size_t i = 2; i < fires.size(); i++) {
      const uint32_t gap = fires[i] - fires[i - 1];
      EXPECT_GE(gap, KEY_REPEAT_RATE_MS) << clears << " fire " << i;
      EXPECT_LT(gap, KEY_REPEAT_RATE_MS + 50) << clears << " fire " << i;
    }
    EXPECT_EQ(g_input.code(), 0);
    EXPECT_FALSE(g_input.repeat_timer().Running()) << "the release stops the timer";
  }
}

TEST_F(InputWindowTest, ClearedClicksAndWheelNotchesFireEachTime) {
  platform::ScopedFakeClock clock(0);
  for (const int code : {KEY_LBUTTON, KEY_WHEEL_UP, KEY_WHEEL_DOWN}) {
    for (uint32_t t = 0; t < 100; t += 20) {
      clock->Set(t);
      g_input.SetCode(code);
      g_input.Update();
      EXPECT_EQ(g_input.GetKey(), code) << code << " at " << t;
      g_input.ClearKey();
    }
  }
}

TEST_F(InputWindowTest, KeysCountOnlyWhileTheMainWindowIsActive) {
  g_input.SetCode(65);
  EXPECT_EQ(g_input.GetKey(), 65);
  EXPECT_EQ(g_input.HasKey(), 1);
  EXPECT_EQ(g_input.IsKey(65), 1);
  platform::headless::SetActiveWindow(0);
  EXPECT_EQ(g_input.GetKey(), 0);
  EXPECT_EQ(g_input.HasKey(), 0);
  EXPECT_EQ(g_input.IsKey(65), 1);
  platform::headless::SetActiveWindow(window_);
  g_input.ClearKey();
  EXPECT_EQ(g_input.HasKey(), 0);
}

}  // namespace
