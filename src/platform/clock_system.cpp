// clock_system.cpp: the monotonic millisecond clock of the running process.
#include <time.h>

#include "platform/clock.h"

namespace platform {

namespace {

class SystemClock : public Clock {
 public:
  uint32_t Now() override { return Read(CLOCK_MONOTONIC); }
  // The time of the last scheduler tick: no hardware counter is read.
  uint32_t CoarseNow() override { return Read(CLOCK_MONOTONIC_COARSE); }
  void Sleep(uint32_t ms) override {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {}
  }

 private:
  static uint32_t Read(clockid_t id) {
    timespec ts;
    clock_gettime(id, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
  }
};

SystemClock g_system_clock;
Clock* g_clock = &g_system_clock;

}  // namespace

Clock& CurrentClock() { return *g_clock; }
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_system_clock; }

}  // namespace platform
