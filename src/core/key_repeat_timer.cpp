// key_repeat_timer.cpp: the held-key timer on the millisecond clock.
#include "core/key_repeat_timer.h"

#include "platform/clock.h"

void KeyRepeatTimer::Tick() {
  if (Running()) elapsed_ = static_cast<int32_t>(platform::TimeGetTime() - start_);
}

void KeyRepeatTimer::Start(int key, uint32_t delay_ms) {
  running_ = true;
  start_ = platform::TimeGetTime();
  elapsed_ = 0;
  delay_ = delay_ms;
  key_ = MapKey(key);
}

int KeyRepeatTimer::Poll(int key) {
  if (!Running() || key_ != MapKey(key)) {
    Stop();
    return 0;
  }
  // Elapsed is an unsigned clock difference: read it back as one.
  if (static_cast<uint32_t>(elapsed_) < delay_) return 1;
  Stop();
  return 2;
}

int KeyRepeatTimer::StopIfKey(int key) {
  if (Running() && key_ == MapKey(key)) Stop();
  return key;
}
