// medal_animation.cpp: the hovered medal's frame clock.
#include "screens/medal_animation.h"

namespace {

constexpr int kFirstMedal = 1;
constexpr int kLastMedal = 6;

// The clock wraps: a time is reached once the difference turns non-negative.
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

}  // namespace

void MedalAnimation::Stop() {
  running_ = false;
  medal_ = -1;
}

void MedalAnimation::Update(int hover, uint32_t now) {
  if (hover < kFirstMedal || hover > kLastMedal) {
    Stop();
    return;
  }
  if (!running_ || hover != medal_) {
    running_ = true;
    medal_ = hover;
    frame_ = 0;
    next_ = now + kStepMs;
    return;
  }
  if (!Reached(now, next_)) return;
  // The frame that is left decides how long the next one stays.
  next_ = now + (frame_ == 3 || frame_ == 7 ? kHoldMs : kStepMs);
  frame_ = (frame_ + 1) % kFrameCount;
}
