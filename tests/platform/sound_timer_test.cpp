// sound_timer_test.cpp: the sound timer posts kWmSoundTimer, one waiting at a
// time: on the fake clock headless, and from SDL's timer thread for real.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/message_queue.h"
#include "platform/sound_timer.h"
#include "platform/window.h"

namespace {

using namespace platform;

intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

int CountWaiting(uint32_t message) {
  int n = 0;
  Message m;
  while (PeekMessage(&m, true)) {
    if (m.message == message) ++n;
    DispatchMessage(m);
  }
  return n;
}

TEST(SoundTimer, HeadlessFollowsTheFakeClock) {
  ScopedFakeClock clock(5000);
  headless::Install();
  RegisterWindowClass("snd", Proc);
  const WindowHandle w = CreateWindow("snd", "s", 64, 64);
  ASSERT_TRUE(StartSoundTimer(w));
  EXPECT_FALSE(StartSoundTimer(w + 50));
  CountWaiting(kWmSoundTimer);  // paint and whatever else waits
  Message m;
  ASSERT_EQ(GetMessage(&m), 1);
  EXPECT_EQ(m.message, kWmSoundTimer);
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.time, 5000u + kSoundTimerPeriodMs);
  clock->Advance(1000);
  EXPECT_EQ(CountWaiting(kWmSoundTimer), 1);
  StopSoundTimer();
  clock->Advance(1000);
  EXPECT_EQ(CountWaiting(kWmSoundTimer), 0);
  ShutdownWindowSystem();
}

// The real implementation on SDL's dummy video driver: the callback thread posts.
TEST(SoundTimer, SdlTimerThreadPostsOneAtATime) {
  const char* video = std::getenv("SDL_VIDEODRIVER");
  if (!video || std::string(video) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  unsetenv("QUILVE_HEADLESS");
  headless::Uninstall();
  {
    RegisterWindowClass("snd", Proc);
    const WindowHandle w = CreateWindow("snd", "s", 64, 64);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(StartSoundTimer(w, 20));
    Message m;
    int got = 0;
    const uint32_t start = TimeGetTime();
    while (got < 3 && TimeGetTime() - start < 5000) {
      if (GetMessage(&m) != 1) break;
      if (m.message == kWmSoundTimer && m.window == w) ++got;
    }
    EXPECT_EQ(got, 3);
    Sleep(300);  // fifteen periods without taking messages
    EXPECT_EQ(CountWaiting(kWmSoundTimer), 1);
    StopSoundTimer();
    CountWaiting(kWmSoundTimer);
    Sleep(100);
    EXPECT_EQ(CountWaiting(kWmSoundTimer), 0);
  }
  ShutdownWindowSystem();
  setenv("QUILVE_HEADLESS", "1", 1);
}

}  // namespace

namespace {

// A stream stopping its timer at exit, after the window system was shut down,
// must not bring the window system back.
TEST(SoundTimer, StoppingAfterShutdownCreatesNothing) {
  platform::headless::Install();
  platform::ShutdownWindowSystem();
  ASSERT_EQ(platform::MessageQueue::IfCreated(), nullptr);
  platform::StopSoundTimer();
  EXPECT_EQ(platform::MessageQueue::IfCreated(), nullptr);
}

}  // namespace
