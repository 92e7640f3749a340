// medal_animation.h: MedalAnimation, the play-data screen's hovered medal:
// eight frames that turn at 120 ms steps, with frames 4 and 0 held 500 ms.
#pragma once

#include <cstdint>

class MedalAnimation {
 public:
  static constexpr int kFrameCount = 8;
  static constexpr uint32_t kStepMs = 120;
  static constexpr uint32_t kHoldMs = 500;

  // The hover of this frame at the clock time now: a medal 1..6 animates,
  // starting again at frame 0 when the hover moved to it; anything else
  // stops the animation.
  void Update(int hover, uint32_t now);
  void Stop();

  bool running() const { return running_; }
  int medal() const { return medal_; }  // 1..6, -1 none
  int frame() const { return frame_; }
  uint32_t next() const { return next_; }

 private:
  int frame_ = 0;
  uint32_t next_ = 0;
  bool running_ = false;
  int medal_ = -1;
};
