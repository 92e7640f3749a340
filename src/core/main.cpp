// main.cpp: process entry: opens the main window and runs its message loop
// until the window is closed.
#include <cstdint>

#include "platform/display.h"
#include "platform/present.h"
#include "platform/single_instance.h"
#include "platform/sj_literal.h"
#include "platform/window.h"

namespace {

// Opens one window and pumps its messages until it is destroyed. Startup runs in a fixed order,
// from instance claim through class registration to window creation, and a failure in any of these
// ends the process with code 0. After that WndProc and the loops in main share only g_closed,
// which the destroy message sets and both loops test before fetching another message.
constexpr const char* kTitle = u8"ＱＵＩＬＶＥ　Ver 1.00"_sj;
constexpr uint32_t kFrameTimerId = 0;
constexpr uint32_t kFrameTimerPeriodMs = 10;

bool g_closed = false;

intptr_t WndProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case platform::kWmDestroy:
      g_closed = true;
      return 0;
    case platform::kWmPaint:
      // The window keeps its last picture; painting shows it again.
      platform::BeginPaint(window);
      platform::EndPaint(window);
      return 0;
    default:
      return platform::DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int, char**) {
  if (!platform::ClaimSingleInstance(kTitle)) return 0;
  if (!platform::RegisterWindowClass(kTitle, WndProc)) return 0;
  const platform::WindowHandle window =
      platform::CreateWindow(kTitle, kTitle, platform::kClientWidth, platform::kClientHeight);
  if (window == 0) return 0;
  platform::ShowWindow(window);
  platform::CenterWindow(window);
  platform::SetTimer(window, kFrameTimerId, kFrameTimerPeriodMs);

  platform::Message msg;
  while (!g_closed) {
    // A result of -1 means no message was fetched, so msg must not be dispatched; breaking out
    // still reaches the timer and window shutdown below.
    if (platform::GetMessage(&msg) == -1) break;
    platform::DispatchMessage(msg);
    while (!g_closed && platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
  }
  platform::KillTimer(window, kFrameTimerId);
  platform::ShutdownWindowSystem();
  return 0;
}
