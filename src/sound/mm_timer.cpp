// mm_timer.cpp: starting and stopping a stream's timer.
#include "sound/mm_timer.h"

#include "platform/sound_timer.h"
#include "sound/sound_constants.h"

// The window procedure answers the platform's message; both must be one number.
static_assert(WM_SOUND_TIMER == platform::kWmSoundTimer);

platform::WindowHandle g_timer_hwnd = 0;

namespace {

// The platform has one sound timer for the process; it runs while any stream's
// timer does.
class PlatformService : public MmTimer::Service {
 public:
  uint32_t Start(uint32_t period_ms, platform::WindowHandle window) override {
    if (!platform::StartSoundTimer(window, period_ms)) return 0;
    ++running_;
    return 1;
  }
  void Stop(uint32_t) override {
    if (running_ > 0 && --running_ == 0) platform::StopSoundTimer();
  }

 private:
  int running_ = 0;
};

PlatformService g_platform_service;
MmTimer::Service* g_service = &g_platform_service;

}  // namespace

void MmTimer::SetService(Service* service) { g_service = service ? service : &g_platform_service; }

void MmTimer::Start(uint32_t period_ms, platform::WindowHandle window) {
  Stop();
  g_timer_hwnd = window;
  event_id_ = g_service->Start(period_ms, window);
  running_ = true;
}

void MmTimer::Stop() {
  if (!running_) return;
  if (event_id_ != 0) g_service->Stop(event_id_);
  event_id_ = 0;
  running_ = false;
}
