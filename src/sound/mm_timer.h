// mm_timer.h: MmTimer, the periodic timer of a music stream. Its only work is
// posting WM_SOUND_TIMER to the main window; the stream is serviced when the
// window procedure handles that message, on the window thread.
#pragma once

#include <cstdint>

#include "platform/window.h"

class MmTimer {
 public:
  // Where the periodic posting comes from: the platform's sound timer unless a
  // test installs another (null restores the platform's).
  class Service {
   public:
    virtual ~Service() = default;
    virtual uint32_t Start(uint32_t period_ms, platform::WindowHandle window) = 0;  // 0 on failure
    virtual void Stop(uint32_t id) = 0;
  };
  static void SetService(Service* service);

  MmTimer() = default;
  virtual ~MmTimer() = default;
  MmTimer(const MmTimer&) = delete;
  MmTimer& operator=(const MmTimer&) = delete;

  void Start(uint32_t period_ms, platform::WindowHandle window);
  void Stop();
  bool Running() const { return running_; }
  virtual void OnTimer() {}

 private:
  uint32_t event_id_ = 0;
  bool running_ = false;
};

// The window that every timer posts to; written by each Start.
extern platform::WindowHandle g_timer_hwnd;
