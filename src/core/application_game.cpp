// application_game.cpp: the Application's answers to the game screen: whether
// a voice still plays and whether a script wait still holds.
#include "core/application.h"

#include "platform/clock.h"

int Application::VoicePlaying() {
  return sound_system_.IsInitialised() && sound_system_.IsPlaying(CHANNEL_VOICE) ? 1 : 0;
}

int Application::WaitPending() {
  // 0 is no wait at all; any other deadline is compared by the signed
  // difference, so a clock that wraps does not hold the wait for 49 days.
  if (wait_deadline_ == 0) return 0;
  if (static_cast<int32_t>(wait_deadline_ - platform::TimeGetTime()) >= 0) return 1;
  wait_deadline_ = 0;
  return 0;
}
