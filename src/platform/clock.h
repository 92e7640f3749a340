// clock.h: the millisecond clock and Sleep. The clock is a u32 that wraps;
// compare times by unsigned difference, never by <.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Now() = 0;
  // The same clock read for a fraction of the cost and up to a few
  // milliseconds late, for throttles checked thousands of times a second.
  // Compare it only with its own readings.
  virtual uint32_t CoarseNow() { return Now(); }
  virtual void Sleep(uint32_t ms) = 0;
};

// The clock the engine reads; the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock (nullptr restores the system clock). Not owned.
void SetClock(Clock* clock);

inline uint32_t TimeGetTime() { return CurrentClock().Now(); }
inline uint32_t TimeGetTimeCoarse() { return CurrentClock().CoarseNow(); }
inline void Sleep(uint32_t ms) { CurrentClock().Sleep(ms); }

// Headless clock: time moves only when told to, and Sleep advances it.
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    slept_ += ms;
  }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t now) { now_ = now; }
  uint64_t slept() const { return slept_; }

 private:
  uint32_t now_;
  uint64_t slept_ = 0;
};

// Installs a FakeClock for the lifetime of a test scope.
class ScopedFakeClock {
 public:
  explicit ScopedFakeClock(uint32_t start = 0) : clock_(start) { SetClock(&clock_); }
  ~ScopedFakeClock() { SetClock(nullptr); }
  FakeClock* operator->() { return &clock_; }
  FakeClock& get() { return clock_; }

 private:
  FakeClock clock_;
};

}  // namespace platform
