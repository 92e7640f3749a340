// mm_timer.cpp: starting and stopping a stream's timer.
#include "sound/mm_timer.h"

platform::WindowHandle g_timer_hwnd = 0;

namespace {
MmTimer::Service* g_service = nullptr;
}  // namespace

void MmTimer::SetService(Service* service) { g_service = service; }

void MmTimer::Start(uint32_t period_ms, platform::WindowHandle window) {
  Stop();
  g_timer_hwnd = window;
  event_id_ = g_service ? g_service->Start(period_ms, window) : 0;
  running_ = true;
}

void MmTimer::Stop() {
  if (!running_) return;
  if (event_id_ != 0 && g_service) g_service->Stop(event_id_);
  event_id_ = 0;
  running_ = false;
}
