// sound_timer.h: the music stream's periodic timer. Its callback runs on a
// timer thread and does nothing but post kWmSoundTimer to the window; at most
// one such message waits at a time, so a busy window thread is not flooded.
// Headless, it is a timer of the fake clock like the window timers.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace platform {

constexpr uint32_t kSoundTimerPeriodMs = 60;

// Starts (or restarts) the timer for the window. False for an unknown window.
bool StartSoundTimer(WindowHandle window, uint32_t period_ms = kSoundTimerPeriodMs);
// Stops it; when this returns, no callback runs any more.
void StopSoundTimer();

}  // namespace platform
