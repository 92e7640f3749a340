// application_game_test.cpp: the application's answers to the game screen:
// the script wait's deadline and whether a voice plays.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/clock.h"

namespace {

TEST(ApplicationWait, PendingUntilItsDeadlineAcrossTheClockWrap) {
  platform::ScopedFakeClock clock(0xFFFFFF00u);
  // The sum wraps to 0x100, which is smaller than the current time. A plain "now > deadline" would
  // end the wait at once, so the comparison has to work on the difference.
  g_app.SetWaitDeadline(0xFFFFFF00u + 0x200u);
  EXPECT_EQ(g_app.WaitPending(), 1);
  clock->Advance(0x200);
  EXPECT_EQ(g_app.WaitPending(), 1) << "the deadline itself still holds";
  clock->Advance(1);
  EXPECT_EQ(g_app.WaitPending(), 0);
  EXPECT_EQ(g_app.wait_deadline(), 0u) << "a passed deadline is cleared";
}

TEST(ApplicationWait, NoDeadlineIsNoWaitWhateverTheClock) {
  // Zero is kept for "no deadline" and must not be compared with the clock.
  for (const uint32_t now : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
    platform::ScopedFakeClock clock(now);
    g_app.SetWaitDeadline(0);
    EXPECT_EQ(g_app.WaitPending(), 0) << now;
  }
}

TEST(ApplicationVoice, NothingPlaysWithoutASoundSystem) {
  // g_app is shared by the tests, so the precondition is checked first.
  ASSERT_EQ(g_app.sound_system().IsInitialised(), 0);
  EXPECT_EQ(g_app.VoicePlaying(), 0);
}

}  // namespace
