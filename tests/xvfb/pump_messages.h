// pump_messages.h: the real-window checks keep their window answering while
// they wait for the X server to show what they drew.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/window.h"

namespace xvfb_check {

inline void PumpFor(uint32_t ms) {
  const uint32_t start = platform::TimeGetTime();
  platform::Message msg;
  while (platform::TimeGetTime() - start < ms) {
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    platform::Sleep(10);
  }
}

}  // namespace xvfb_check
