// sound_timer.cpp: the sound timer through the window implementation.
#include "platform/sound_timer.h"

#include "platform/message_queue.h"

namespace platform {

// Hands the periodic timer to the queue's backend, refusing unknown windows and raising short
// periods to kMinTimerPeriodMs, so 3 runs as 10.
bool StartSoundTimer(WindowHandle window, uint32_t period_ms) {
  MessageQueue& q = MessageQueue::Instance();
  if (!q.Exists(window)) return false;
  return q.backend().StartSoundTimer(window,
                                     period_ms < kMinTimerPeriodMs ? kMinTimerPeriodMs : period_ms);
}

void StopSoundTimer() {
  // Uses IfCreated, so stopping does not bring up a window system.
  if (MessageQueue* q = MessageQueue::IfCreated()) q->backend().StopSoundTimer();
}

}  // namespace platform
