// key_repeat_timer.h: times one held key so that it fires once, stays quiet
// for a delay and then fires again.
#pragma once

#include <cstdint>

class KeyRepeatTimer {
 public:
  KeyRepeatTimer() = default;
  virtual ~KeyRepeatTimer() = default;

  void Tick();
  void Start(int key, uint32_t delay_ms);
  // 0: idle or timing another key (which stops it); 1: this key, still within
  // its delay; 2: this key, delay passed (which stops it).
  int Poll(int key);
  int StopIfKey(int key);
  static int MapKey(int key) { return key; }

  bool Running() const { return running_; }
  int key() const { return key_; }

 private:
  void Stop() { running_ = false; }

  // A flag of its own rather than a start of 0, so a clock reading 0 is a time.
  bool running_ = false;
  uint32_t start_ = 0;
  int32_t elapsed_ = 0;
  uint32_t delay_ = 0;
  int key_ = 0;
};
